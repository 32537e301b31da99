#pragma once
// One draw item as the front ends hand it to the GPU: the unit square's four corners carried
// through the item's transform and the camera into screen pixels, each with where it sits in the
// image, as two triangles. The window's SDL drawer and the page's WebGL drawer both build their
// vertices from this, so the two draw the same quads. No SDL here: the web build includes it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/camera.h"
#include "platform/draw_list.h"

namespace pw::app {

struct QuadCorner {
  float x, y;  // screen pixels, y growing downwards
  float u, v;  // in the image, rows counting from the top
};

// Corners in the order of kQuadTriangles' indices.
inline std::array<QuadCorner, 4> ScreenQuad(const DrawItem& item, const Camera& camera) {
  static constexpr float kCorner[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
  static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  std::array<QuadCorner, 4> out;
  for (int k = 0; k < 4; ++k) {
    Vec3 p = item.transform.TransformPoint({kCorner[k][0], kCorner[k][1], 0});
    camera.WorldToScreen(p, out[k].x, out[k].y);
    out[k].u = kUv[k][0];
    out[k].v = kUv[k][1];
  }
  return out;
}

// The quad's two triangles, as indices into its corners.
inline constexpr int kQuadTriangles[6] = {0, 1, 2, 0, 2, 3};

// A colour channel from 0..1 to a byte, rounded.
inline uint8_t ChannelByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace pw::app
