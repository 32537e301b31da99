/*
 * Starts a timed sequence at each enabling, by the name registered in Bind, that deactivates the
 * object.
 */
#include "ads/disable_ad_ui.h"

#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw {

void DisableAdUi::OnEnable() { world().StartSequence(*this, "disableui"); }

Task DisableAdUi::disableui() {
  co_await Wait(kShownSeconds);
  object().SetActive(false);
}

}  // namespace pw
