#pragma once
// A 2D box on an object: pointer presses land on it (input.h) and trigger entries come from it
// (physics2d.h). The box lies in the object's x-y plane and follows its world transform: it turns
// about z with the object, stretches with a non-uniform scale and mirrors with a negative one. An
// object scaled to 0 (the way scripts hide things) has a box of no area that nothing hits.
// A box may reach a little beyond its edges for a press that would otherwise be lost (`reach`).

#include "platform/component.h"
#include "platform/math.h"

namespace pw {

// The box in world space: its centre and its two half-edge vectors (the object's x and y axes,
// each scaled by half the box size). z is ignored throughout.
struct WorldBox2D {
  Vec3 center, half_x, half_y;
};

class BoxShape2D : public Component {
 public:
  PW_COMPONENT(BoxShape2D)
  static void Bind(ClassBuilder<BoxShape2D>& c) {
    c.Field("size", &BoxShape2D::size)
        .Field("offset", &BoxShape2D::offset)
        .Field("trigger", &BoxShape2D::trigger)
        .Field("enabled", &BoxShape2D::enabled)
        .Field("reach", &BoxShape2D::reach)
        .MaxPerScene(kMaxPerScene);
  }
  // Every pair of boxes with a trigger among them is tested each frame: a scene holds a few dozen.
  static constexpr size_t kMaxPerScene = 256;

  // Makes sure the world's trigger system knows this shape, so it takes part in trigger entries.
  void Awake() override;

  // Whether the point (x and y in world space) lies inside the box or on its edge.
  bool Contains(Vec3 world_point) const;
  WorldBox2D WorldBox() const;

  Vec3 size{1, 1, 0};  // scene units at scale 1
  Vec3 offset;         // of the box centre from the object's origin, in its local units
  bool trigger = false;
  bool enabled = true;  // a disabled box is not hit and gives no trigger entries
  // Scene units beyond the box's edges where a press still counts on it: to a small finger the
  // target is larger than drawn. Only a press on no other target is taken so (input.h), and only
  // while the box's object answers a press; the box itself, what is listed and hit-tested, keeps
  // its size.
  float reach = 0;
};

}  // namespace pw
