#pragma once
// What a front end draws in a frame: every visible sprite and live particle, in draw order.
//
// The engine gathers it from the world after the frame's steps; the front end only turns items
// into textured quads. An item is the unit square (-0.5 to 0.5 in x and y) carried into the scene
// by `transform`, so rotation about any axis, non-uniform and negative scale all come out right;
// the scene is seen along z, which is dropped. Items are drawn in `sorting_order` (higher on
// top); equal orders keep the gather order: objects in creation order, an emitter's particles
// right after its object, oldest particle first.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace pw {

class World;

struct DrawItem {
  // Sprite name (assets/sprites/<image>.svg). Points into the world's components: valid until the
  // world steps again.
  std::string_view image;
  Mat4 transform;  // unit square to scene units
  Color color;     // multiplied into the pixels
  int sorting_order = 0;
  uint32_t sequence = 0;  // gather order, the tie-break among equal sorting orders
};

class DrawList {
 public:
  // Gathers the world's visible sprites and particles, replacing what was there. An object draws
  // when it is active in the hierarchy, its renderer is shown and names an image, its colour's
  // alpha is above 0 and its transform does not squash it flat (a scale of 0 hides it).
  void Build(const World& world);
  const std::vector<DrawItem>& Items() const { return items_; }

 private:
  std::vector<DrawItem> items_;
};

}  // namespace pw
