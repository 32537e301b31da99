/*
 * Starts an endless world-space move whose target is worked out once, from where the object stands
 * at that moment.
 */
#include "effects/left_arrow_effect.h"

#include "kit/tween.h"
#include "platform/scene_object.h"

namespace pw {

void LeftArrowEffect::Start() {
  Vec3 p = object().Position();
  kit::MoveTween(object(), {.to = Vec3{p.x + 0.2f, p.y, 0}, .time = 0.5f, .ease = kit::Ease::OutSine,
                            .loop = kit::Loop::PingPong});
}

}  // namespace pw
