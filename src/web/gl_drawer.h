#pragma once
// Draws the world's draw list with WebGL, as the desktop window draws it with SDL's renderer:
// each item one textured quad (its corners carried through its transform and the camera), its
// colour multiplied into the texture, alpha blended; runs of items with the same texture go to
// the GPU as one draw call. The letterbox around the camera's view is dark and nothing is drawn
// into it.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/camera.h"
#include "platform/draw_list.h"

namespace pw {
class World;
}

namespace pw::web {

class GlDrawer {
 public:
  // Needs the page's WebGL context to be current. Warnings (an image that is not in the package) go to the
  // world's log, once per sprite.
  explicit GlDrawer(World& world);
  ~GlDrawer();
  GlDrawer(const GlDrawer&) = delete;
  GlDrawer& operator=(const GlDrawer&) = delete;

  bool Ok() const { return program_ != 0; }
  // The art is drawn at this scale of its own size (1: 120 pixels to a scene unit), so that it
  // is as sharp as the screen and no larger. Changing it drops the loaded textures.
  static constexpr float kMinArtScale = 0.5f, kMaxArtScale = 2.0f;
  void SetArtScale(float scale);
  // Drops every texture and loads each image the world's components name (sprites, animator
  // clips, emitters, press sprites) but the words in the languages not shown: called at every
  // scene start. Those come when the parent picks their language (each image the page draws costs
  // a phone's CPU, and the words of other languages come over the network after the game starts).
  void LoadSceneArt(World& world);
  // True while the page is still drawing images into textures (the scene's art is not whole).
  bool ArtPending() const;
  // Draws into the whole canvas, `camera.screen_w` x `camera.screen_h` pixels. Returns false,
  // and leaves the canvas alone, when the frame is the one already on it, or when it shows an
  // image met for the first time that the page is still drawing (the words of a language just
  // picked, the gate's card): the canvas keeps what it showed until the frame can be whole.
  bool Draw(const DrawList& list, const Camera& camera);
  // The WebGL context is lost and with it every GL object: forgets them without deleting.
  void ContextLost();
  // The next Draw draws whatever it is given (the canvas lost what it showed).
  void Invalidate() { stale_ = true; }

 private:
  struct Vertex {
    float x, y, u, v;
    unsigned char r, g, b, a;
  };
  unsigned Texture(std::string_view image);
  void DropTextures();
  void Flush(unsigned texture);

  World& world_;
  float scale_ = 1;
  unsigned program_ = 0, buffer_ = 0, index_buffer_ = 0;
  int screen_uniform_ = -1;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, unsigned, NameHash, std::equal_to<>> textures_;  // 0: failed, logged
  std::vector<Vertex> vertices_;
  // This frame's quads (four corners each) and their textures, and those of the frame on the canvas.
  std::vector<Vertex> frame_, shown_;
  std::vector<unsigned> frame_textures_, shown_textures_;
  int shown_w_ = 0, shown_h_ = 0, shown_filled_ = -1;
  bool stale_ = true;
  std::vector<unsigned short> indices_;
};

}  // namespace pw::web
