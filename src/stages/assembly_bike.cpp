#include "stages/assembly_bike.h"

#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "platform/touch_target.h"
#include "platform/world.h"

namespace pw {

TapButton* AssemblyBike::Live() const {
  for (const ObjectRef& ref : buttons) {
    SceneObject* o = ref.get();
    if (!o || !o->ActiveInHierarchy() || o->PendingRemoval() || !LooksShown(*o)) continue;
    auto* button = o->Get<TapButton>();
    if (button && button->enabled && !button->Held()) return button;
  }
  return nullptr;
}

void AssemblyBike::OfferTouch(TouchOffers& offers) const {
  offers.Target(*this, TouchKind::kTap, Live() ? Readiness::kLive : Readiness::kWaiting);
}

void AssemblyBike::OnPointerUp() {
  auto& input = world().GetSystem<PointerInput>();
  if (!input.Over(object(), input.PointerWorld())) return;
  if (TapButton* live = Live()) live->Tap();
}

}  // namespace pw
