#include "effects/arrow_effect.h"

#include "kit/tween.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/touch_target.h"

namespace pw {

void ArrowEffect::Start() {
  kit::ScaleTween(object(), {.x = static_cast<float>(0.98), .speed = 0.1f, .loop = kit::Loop::PingPong});
}

void ArrowEffect::OfferHint(TouchOffers& offers) const {
  if (LooksShown(object())) offers.HintAt(object().Position());
}

}  // namespace pw
