#include "platform/sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/asset_sink.h"
#include "platform/draw_list.h"
#include "platform/scene_object.h"
#include "platform/touch_target.h"

namespace pw {

Bounds SpriteRenderer::WorldBounds() const {
  const Mat4& m = object().WorldMatrix();
  float hx = size.x * 0.5f, hy = size.y * 0.5f;
  Vec3 corners[4] = {m.TransformPoint({-hx, -hy, 0}), m.TransformPoint({hx, -hy, 0}),
                     m.TransformPoint({hx, hy, 0}), m.TransformPoint({-hx, hy, 0})};
  // Starts at a real corner, since zero would pull the origin into every box. All four corners
  // count: a 2 by 2 sprite turned 45 degrees about z covers about 2.83 by 2.83.
  Bounds b{corners[0], corners[0]};
  for (const Vec3& c : corners)
    for (int k = 0; k < 3; ++k) {
      b.min[k] = std::min(b.min[k], c[k]);
      b.max[k] = std::max(b.max[k], c[k]);
    }
  return b;
}

namespace {
// A waiting target: darker and a little see-through, as if behind smoked glass.
constexpr float kDimLight = 0.5f, kDimAlpha = 0.7f;

bool Waits(const SceneObject& o) { return TargetReadiness(o) == Readiness::kWaiting; }
}  // namespace

Color SpriteRenderer::Shade() const {
  if (!Waits(object())) return color;
  return {color.r * kDimLight, color.g * kDimLight, color.b * kDimLight, color.a * kDimAlpha};
}

void SpriteRenderer::Draw(DrawList& list) const {
  if (!shown || image.empty() || color.a <= 0) return;
  Mat4 t = object().WorldMatrix() * Trs({}, {}, {size.x, size.y, 1});
  if (DrawList::Flat(t)) return;
  list.Add(image, t, Shade(), sorting_order);
}

void SpriteRenderer::ListAssets(AssetSink& sink) const { sink.Image("its sprite", image); }

bool LooksShown(const SceneObject& o) {
  const Mat4& m = o.WorldMatrix();
  if (std::fabs(m.m[0] * m.m[5] - m.m[1] * m.m[4]) < 1e-4f) return false;
  if (const auto* sprite = o.Get<SpriteRenderer>()) return sprite->shown && sprite->color.a > 0.05f;
  return true;
}

bool LooksLive(const SceneObject& o) {
  if (!LooksShown(o) || Waits(o)) return false;
  const auto* sprite = o.Get<SpriteRenderer>();
  return !sprite || sprite->color.a >= kLiveAlpha;
}

SpriteRenderer& AddSprite(SceneObject& o, std::string image, Color color, Vec3 size, int order) {
  auto& s = o.Add<SpriteRenderer>();
  s.image = std::move(image);
  s.color = color;
  s.size = size;
  s.sorting_order = order;
  return s;
}

}  // namespace pw
