#include "platform/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/particles.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace pw {

namespace {

// Area of the unit square once seen along z, in square scene units; 0 when the object is
// scaled to nothing or turned edge-on.
float SeenArea(const Mat4& t) { return std::fabs(t.m[0] * t.m[5] - t.m[4] * t.m[1]); }

constexpr float kFlat = 1e-10f;

}  // namespace

void DrawList::Build(const World& world) {
  items_.clear();
  uint32_t sequence = 0;
  for (SceneObject* o : world.AllObjects()) {
    if (!o->ActiveInHierarchy()) continue;
    for (const auto& c : o->Components()) {
      if (c->removed()) continue;
      if (auto* sprite = As<SpriteRenderer>(c.get())) {
        if (!sprite->shown || sprite->image.empty() || sprite->color.a <= 0) continue;
        Mat4 t = o->WorldMatrix() * Trs({}, {}, {sprite->size.x, sprite->size.y, 1});
        if (SeenArea(t) < kFlat) continue;
        items_.push_back({sprite->image, t, sprite->color, sprite->sorting_order, sequence++});
      } else if (auto* emitter = As<ParticleEmitter>(c.get())) {
        if (emitter->image.empty()) continue;
        for (const Particle& p : emitter->Particles()) {
          Color color = emitter->ColorAt(p);
          float s = emitter->SizeAt(p);
          if (color.a <= 0 || s <= 0) continue;
          Mat4 t = Trs(p.position, FromEuler({0, 0, p.rotation}), {s, s, 1});
          items_.push_back({emitter->image, t, color, emitter->sorting_order, sequence++});
        }
      }
    }
  }
  std::stable_sort(items_.begin(), items_.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.sorting_order < b.sorting_order; });
}

}  // namespace pw
