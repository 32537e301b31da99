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

 private:
  SDL_Texture* Texture(std::string_view image);
  void DropTextures();
  void Flush(SDL_Texture* texture);

  SDL_Renderer* renderer_;
  World& world_;
  bool dense_ = false;
  // Looked up by the draw items' names without making a string each time.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, SDL_Texture*, NameHash, std::equal_to<>> textures_;  // nullptr: failed, logged
  std::vector<SDL_Vertex> vertices_;  // the batch being built, reused every frame
  std::vector<int> indices_;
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
