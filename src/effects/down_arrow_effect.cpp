#include "effects/down_arrow_effect.h"

#include "kit/tween.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/touch_target.h"

namespace pw {

void DownArrowEffect::Start() {
  Vec3 p = object().Position();
  kit::MoveTween(object(), {.to = Vec3{p.x, p.y - 0.2f, 0}, .time = 0.5f, .ease = kit::Ease::OutSine,
                            .loop = kit::Loop::PingPong});
}

void DownArrowEffect::OfferHint(TouchOffers& offers) const {
  if (LooksShown(object())) offers.HintAt(object().Position());
}

}  // namespace pw
