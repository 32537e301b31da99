#include "effects/blink_effect.h"

#include "kit/verbs.h"
#include "platform/sprite.h"
#include "platform/scene_object.h"
#include "platform/touch_target.h"

namespace pw {

void BlinkEffect::Start() { kit::Start(*this, "blinkEffect"); }

Task BlinkEffect::blinkEffect() {
  SpriteRenderer* sprite = object().Get<SpriteRenderer>();
  if (!sprite) throw ScriptStop("object '" + object().Name() + "' has no sprite to blink");
  sprite->color = {1, 1, 1, 0};
  time = world().random().Range(0.0f, 1.0f);
  co_await Wait(time);
  sprite->color = {1, 1, 1, 1};
  time = world().random().Range(0.0f, 1.0f);
  co_await Wait(time);
  // A new run, not a loop inside this one, so the sprite is looked up afresh each cycle.
  kit::Start(*this, "blinkEffect");
}

void BlinkEffect::OfferHint(TouchOffers& offers) const {
  if (LooksShown(object())) offers.HintAt(object().Position());
}

}  // namespace pw
