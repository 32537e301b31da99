#include "effects/play_button_tween.h"

#include "kit/tween.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/touch_target.h"

namespace pw {

void PlayButtonTween::Start() {
  kit::ScaleTween(object(), {.to = Vec3{1.06f, 1.06f, 0}, .time = 0.5f, .loop = kit::Loop::PingPong});
}

void PlayButtonTween::OfferTouch(TouchOffers& offers) const {
  offers.HintOn(object());
}

}  // namespace pw
