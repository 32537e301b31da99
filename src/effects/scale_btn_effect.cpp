#include "effects/scale_btn_effect.h"

#include "kit/tween.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/touch_target.h"

namespace pw {

void ScaleBtnEffect::Start() {
  kit::ScaleTween(object(), {.x = 1.1f, .y = 1.1f, .time = 0.5f, .ease = kit::Ease::OutElastic,
                             .loop = kit::Loop::PingPong});
}

void ScaleBtnEffect::OfferHint(TouchOffers& offers) const {
  offers.HintOn(object());
}

}  // namespace pw
