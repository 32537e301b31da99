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
  // Gathers what the world's components draw, replacing what was there: each object active in the
  // hierarchy asks those of its components whose class draws (Component::Draw; the others cost no
  // call). A sprite draws when its renderer is shown and names an image, its colour's alpha is
  // above 0 and its transform does not squash it flat (a scale of 0 hides it); an emitter draws
  // its live particles.
  void Build(const World& world);
  const std::vector<DrawItem>& Items() const { return items_; }

  // For a component's Draw: one quad, after what was gathered before it among equal orders. The
  // image name must live in the component (it is kept as a view until the world steps again).
  void Add(std::string_view image, const Mat4& transform, Color color, int sorting_order) {
    items_.push_back({image, transform, color, sorting_order, sequence_++});
  }
  // Whether a transform squashes the unit square flat as seen along z (scaled to 0, edge-on).
  static bool Flat(const Mat4& transform);

 private:
  std::vector<DrawItem> items_;
  uint32_t sequence_ = 0;
};

}  // namespace pw
