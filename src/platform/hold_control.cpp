#include "platform/hold_control.h"

#include "platform/scene_object.h"
#include "platform/touch_target.h"
#include "platform/world.h"

namespace pw {

void HoldControl::OnPointerDown() {
  pressed_ = true;
  Send(press);
  world().Emit([&](WorldListener& l) { l.OnHold(object(), true); });
}

void HoldControl::OnPointerUp() {
  if (!pressed_) return;
  pressed_ = false;
  Send(release);
  world().Emit([&](WorldListener& l) { l.OnHold(object(), false); });
}

void HoldControl::OfferTouch(TouchOffers& offers) const {
  offers.Target(*this, TouchKind::kHold, waiting && !pressed_ ? Readiness::kWaiting : Readiness::kLive);
}

void HoldControl::Send(const std::string& handler) {
  if (handler.empty()) return;
  // A target set in the scene and removed since calls nobody; it does not fall back to this object.
  SceneObject* to = target.Empty() ? &object() : target.get();
  if (to) to->SendHandler(handler);
}

}  // namespace pw
