#include "effects/button_effect.h"

#include "kit/tween.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/touch_target.h"

namespace pw {

void ButtonEffect::Start() {
  // Tip the button 5 degrees about its own z first, so the swing runs from +5 to -5 and back.
  SceneObject& o = object();
  Vec3 e = o.LocalEuler();
  o.SetLocalEuler({e.x, e.y, e.z + 5});
  kit::RotateTween(o, {.z = -5, .speed = 45, .loop = kit::Loop::PingPong});
}

void ButtonEffect::OfferHint(TouchOffers& offers) const {
  offers.HintOn(object());
}

}  // namespace pw
