#include "effects/play_button_tween.h"

#include "kit/tween.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/touch_target.h"
#include "platform/world.h"

namespace pw {

void PlayButtonTween::Start() {
  quiet_since_ = world().Time();
  presses_ = world().GetSystem<PointerInput>().Presses();
  kit::ScaleTween(object(), {.to = Vec3{kScale, kScale, 0}, .time = kLeg, .loop = kit::Loop::PingPong});
}

void PlayButtonTween::Update() {
  if (!(call_after > 0)) return;
  const uint64_t presses = world().GetSystem<PointerInput>().Presses();
  if (presses != presses_) {
    presses_ = presses;
    quiet_since_ = world().Time();
    if (calling_) {
      calling_ = false;
      kit::MoveTween(object(), {.y = rest_y_, .time = kSetDown, .local = true});
    }
    return;
  }
  if (calling_ || world().Time() - quiet_since_ < call_after) return;
  calling_ = true;
  rest_y_ = object().LocalPosition().y;
  kit::MoveTween(object(), {.y = rest_y_ + kHop,
                            .time = kHopLeg,
                            .ease = kit::Ease::OutSine,
                            .loop = kit::Loop::PingPong,
                            .local = true});
}

void PlayButtonTween::OfferHint(TouchOffers& offers) const {
  offers.HintOn(object());
}

}  // namespace pw
