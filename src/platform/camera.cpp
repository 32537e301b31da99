/*
 * Works out the view from the window size and centre on each call, so nothing is cached:
 * HalfHeight sets the scale, and the width, the viewport and both point conversions follow from
 * it.
 */
#include "platform/camera.h"

#include <algorithm>

namespace pw {

float Camera::HalfHeight() const {
  // The max with 1 keeps a window of 0 pixels from dividing by zero.
  float aspect = static_cast<float>(std::max(screen_w, 1)) / static_cast<float>(std::max(screen_h, 1));
  // Narrower than the design area: keep its width and show more height.
  return aspect < kDesignHalfWidth / kDesignHalfHeight ? kDesignHalfWidth / aspect : kDesignHalfHeight;
}

float Camera::HalfWidth() const {
  float aspect = static_cast<float>(std::max(screen_w, 1)) / static_cast<float>(std::max(screen_h, 1));
  // At 2560 by 1080 the aspect is 2.37, so 3 * 2.37 = 7.11 is cut to 5.9.
  return std::min(HalfHeight() * aspect, kMaxHalfWidth);
}

Viewport Camera::View() const {
  float ppu = PixelsPerUnit();
  float w = HalfWidth() * 2 * ppu, h = HalfHeight() * 2 * ppu;
  return {(screen_w - w) * 0.5f, (screen_h - h) * 0.5f, w, h};
}

float Camera::PixelsPerUnit() const { return static_cast<float>(std::max(screen_h, 1)) / (HalfHeight() * 2); }

Vec3 Camera::ScreenToWorld(float px, float py) const {
  float ppu = PixelsPerUnit();
  return {center.x + (px - screen_w * 0.5f) / ppu, center.y - (py - screen_h * 0.5f) / ppu, 0};
}

void Camera::WorldToScreen(Vec3 p, float& px, float& py) const {
  float ppu = PixelsPerUnit();
  px = screen_w * 0.5f + (p.x - center.x) * ppu;
  py = screen_h * 0.5f - (p.y - center.y) * ppu;
}

}  // namespace pw
