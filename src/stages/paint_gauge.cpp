#include "stages/paint_gauge.h"

#include <algorithm>

#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "stages/paint.h"

namespace pw {

void paint_gauge::Update() {
  SceneObject* g = gun.get();
  SceneObject* bar = fill.get();
  const paint* p = g ? g->Get<paint>() : nullptr;
  if (!p || !bar) return;
  const bool painting = p->isyellow || p->isblue || p->ispuprle || p->ispink || p->isred || p->isgreen;
  const float progress = std::clamp(p->count / paint::kDone, 0.0f, 1.0f);
  if (auto* slot = object().Get<SpriteRenderer>()) slot->shown = painting;
  if (auto* s = bar->Get<SpriteRenderer>()) s->shown = painting && progress > 0;
  // Anchored at the left end: the bar's middle moves right by half of what it grows.
  bar->SetLocalScale({std::max(progress, 1e-3f), 1, 1});
  Vec3 at = bar->LocalPosition();
  bar->SetLocalPosition({-width / 2 * (1 - progress), at.y, at.z});
}

}  // namespace pw
