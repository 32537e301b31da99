#pragma once
// Draws the world's draw list with an SDL renderer: the accelerated one in the window and the
// software one for screenshots, with the same code, so a screenshot shows what the window shows.
//
// Each item is one textured quad: its four corners carried through its transform and the camera,
// its colour multiplied into the texture (alpha blended). Runs of items with the same texture go
// to the renderer as one geometry call. The letterbox around the camera's view is dark and nothing
// is drawn into it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/camera.h"
#include "platform/draw_list.h"

namespace pw {
class World;
}

namespace pw::app {

class SdlDrawer {
 public:
  // The renderer must outlive the drawer. Warnings (a PNG that will not load) go to the world's
  // log, once per sprite.
  SdlDrawer(SDL_Renderer* renderer, World& world);
  ~SdlDrawer();
  SdlDrawer(const SdlDrawer&) = delete;
  SdlDrawer& operator=(const SdlDrawer&) = delete;

  // Use the @2x art (high-DPI windows). Changing it drops the loaded textures.
  void SetDense(bool dense);
  // Drops every texture and loads each image the world's components name (sprites, animator
  // clips, emitters, press sprites): called at every scene start, so a scene's art is loaded once,
  // before its first frame.
  void LoadSceneArt(const World& world);
  // Draws into the renderer's whole output, `camera.screen_w` x `camera.screen_h` pixels.
  void Draw(const DrawList& list, const Camera& camera);

  // Where the frame of `list` seen by `camera` differs from the one this drawer drew last: nowhere
  // (the same frame, nothing to draw or show again), in a few rectangles of the output, or all over
  // (the first frame, a new size or camera, new art). A rectangle holds every pixel a changed,
  // added or removed sprite or particle covers, in this frame or in the last one.
  struct Changes {
    bool all = true;
    std::vector<SDL_Rect> rects;  // output pixels; only when not `all`
    bool None() const { return !all && rects.empty(); }
  };
  // Takes the frame to draw next and says where it differs; DrawAll or DrawChanges then draws it.
  const Changes& Take(const DrawList& list, const Camera& camera);
  // Draws the frame taken into the whole output.
  void DrawAll();
  // Draws only the changed rectangles of the frame taken, over the last frame drawn, which must
  // still be in the output (a window surface keeps it; a GL back buffer does not). Each pixel
  // comes out as DrawAll would draw it.
  void DrawChanges();
  // The output no longer holds the last frame drawn (exposed, resized, presented to a back buffer
  // of unknown content): the next Take says `all`.
  void Forget() { drawn_ = false; }

 private:
  // One sprite or particle as it goes to the renderer: its texture and four corners.
  struct Quad {
    SDL_Texture* texture;
    SDL_Vertex corners[4];
    SDL_Rect bounds;  // the output pixels it may touch, within the view
    bool past_edge;   // reaches a pixel or more beyond the output's edge
  };
  SDL_Texture* Texture(std::string_view image);
  void DropTextures();
  void Flush(SDL_Texture* texture);
  void Submit(const SDL_Rect* clip);
  // Draws a rectangle turned by `angle` degrees (clockwise, not a right angle) as the software
  // renderer's smoothly rotated copy, whose edges are soft.
  void DrawTurned(const Quad& q, double angle);
  void AddChange(SDL_Rect r);
  void TakeInWholeQuads();
  void Drew();

  SDL_Renderer* renderer_;
  World& world_;
  bool dense_ = false;
  bool software_ = false;  // the renderer draws on the CPU: rotated sprites go through its smooth rotation
  // Looked up by the draw items' names without making a string each time.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, SDL_Texture*, NameHash, std::equal_to<>> textures_;  // nullptr: failed, logged
  std::vector<SDL_Vertex> vertices_;  // the batch being built, reused every frame
  std::vector<int> indices_;
  // The frame taken and the last one drawn, compared quad by quad; both reused every frame.
  std::vector<Quad> quads_, drawn_quads_;
  Camera camera_, drawn_camera_;
  SDL_Rect view_{0, 0, 0, 0};
  bool drawn_ = false;  // drawn_quads_ is what the output shows
  Changes changes_;
  std::vector<SDL_Rect> grown_;  // rectangles being merged again after growing
};


// An RGBA picture in memory, row by row from the top.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

// Writes the picture as a PNG file; false if the file cannot be written.
bool WritePng(const Picture& picture, const std::string& path);

// The software renderer drawing into a surface of its own: screenshots and tests, no display.
class OffscreenCanvas {
 public:
  OffscreenCanvas(World& world, int w, int h, bool dense = false);
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  bool Ok() const { return renderer_ != nullptr; }
  const std::string& Error() const { return error_; }
  // Drops the art of the last scene; the next Draw loads what the current one names.
  void NewScene() { art_stale_ = true; }
  // Draws the world as it stands and reads the pixels back.
  Picture Draw();

 private:
  World& world_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlDrawer> drawer_;
  bool dense_;
  bool art_stale_ = true;
  std::string error_;
  DrawList list_;
};

}  // namespace pw::app
