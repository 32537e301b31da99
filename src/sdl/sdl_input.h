#pragma once
// The child's mouse, fingers and keys, from SDL events into the engine: pointer events through
// the world's PointerInput, in scene units mapped by the same Camera that draws; Escape and the
// Android back key into the world's back key "escape".
//
// Pointer 0 is the mouse (its left button); each finger on the screen gets an id of its own from
// 1 up for as long as it touches. Touches that SDL also reports as mouse events, and mouse events
// it reports as touches, are taken once only.

#include <unordered_map>

#include <SDL.h>

namespace pw {
class World;
}

namespace pw::app {

class SdlInput {
 public:
  explicit SdlInput(World& world);

  // `window_w` x `window_h` is the window's size in the units SDL gives mouse positions in (on a
  // high-DPI display these are points, not drawable pixels). Returns true if the event was input.
  bool Handle(const SDL_Event& event, int window_w, int window_h);

 private:
  World& world_;
  std::unordered_map<SDL_FingerID, int> fingers_;
  int next_finger_ = 1;
};

}  // namespace pw::app
