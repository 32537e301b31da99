#pragma once
// The game's one orthographic camera, in scene units. Every scene is laid out inside the design
// area (x -5.33 to 5.33, y -3 to 3: 16:9); the camera fits that area into any window, showing more
// background above and below on narrow screens (4:3) and beside it on wide ones, but never past
// x = +-5.9, so objects that leave the scene (x 6 and beyond) are out of view on every aspect up
// to 21:9 (the rest of the window is letterboxed).

#include "platform/math.h"

namespace pw {

struct Viewport {
  // The part of the window the scene is drawn into, in window pixels.
  float x = 0, y = 0, w = 1280, h = 720;
};

struct Camera {
  static constexpr float kDesignHalfWidth = 16.0f / 3.0f;
  static constexpr float kDesignHalfHeight = 3.0f;
  static constexpr float kMaxHalfWidth = 5.9f;

  int screen_w = 1280, screen_h = 720;  // window pixels
  Vec3 center{0, 0, 0};

  // Scene units shown from the centre to each edge of the viewport.
  float HalfWidth() const;
  float HalfHeight() const;
  Viewport View() const;
  float PixelsPerUnit() const;
  Vec3 ScreenToWorld(float px, float py) const;  // py grows downwards, as windows count
  void WorldToScreen(Vec3 p, float& px, float& py) const;
};

}  // namespace pw
