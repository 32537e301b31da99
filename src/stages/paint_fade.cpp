#include "stages/paint_fade.h"

#include <algorithm>

#include "platform/sprite.h"

namespace pw {

void PaintCrossFade(SceneObject* top, SceneObject* white, int between, float progress) {
  const float p = std::clamp(progress, 0.0f, 1.0f);
  SpriteRenderer* under_white = white && white != top ? white->Get<SpriteRenderer>() : nullptr;
  if (top)
    if (auto* s = top->Get<SpriteRenderer>()) {
      // With a white to go through, the old colour is gone half-way; without, at the end.
      s->color = {1, 1, 1, under_white ? std::max(0.0f, 1 - 2 * p) : 1 - p};
    }
  if (under_white) {
    under_white->shown = true;
    under_white->sorting_order = between;
    under_white->color = {1, 1, 1, std::min(1.0f, 2 - 2 * p)};
  }
}

}  // namespace pw
