#include "platform/box_shape.h"

#include <cmath>

#include "platform/physics2d.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw {

void BoxShape2D::Awake() { world().GetSystem<TriggerSystem>().Track(*this); }

WorldBox2D BoxShape2D::WorldBox() const {
  const Mat4& m = object().WorldMatrix();
  Vec3 ax{m.m[0], m.m[1], 0}, ay{m.m[4], m.m[5], 0};
  Vec3 center = m.TransformPoint({offset.x, offset.y, 0});
  center.z = 0;
  return {center, ax * (size.x * 0.5f), ay * (size.y * 0.5f)};
}

bool BoxShape2D::Contains(Vec3 p) const {
  WorldBox2D b = WorldBox();
  // Solve p - centre = s * half_x + t * half_y; the point is inside when |s| <= 1 and |t| <= 1.
  float det = b.half_x.x * b.half_y.y - b.half_x.y * b.half_y.x;
  if (!(std::fabs(det) > 0)) return false;  // no area (a scale or size of 0), or NaN
  float dx = p.x - b.center.x, dy = p.y - b.center.y;
  float s = (dx * b.half_y.y - dy * b.half_y.x) / det;
  float t = (b.half_x.x * dy - b.half_x.y * dx) / det;
  return std::fabs(s) <= 1 && std::fabs(t) <= 1;
}

}  // namespace pw
