#include "platform/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw {

bool DrawList::Flat(const Mat4& t) {
  // Area of the unit square once seen along z, in square scene units.
  constexpr float kFlat = 1e-10f;
  return std::fabs(t.m[0] * t.m[5] - t.m[4] * t.m[1]) < kFlat;
}

void DrawList::Build(const World& world) {
  items_.clear();
  sequence_ = 0;
  for (SceneObject* o : world.objects().AllObjects()) {
    if (!o->ActiveInHierarchy()) continue;
    for (const auto& c : o->Components())
      if (c->Info().draws && !c->removed()) c->Draw(*this);
  }
  std::stable_sort(items_.begin(), items_.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.sorting_order < b.sorting_order; });
}

}  // namespace pw
