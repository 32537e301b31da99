#include "ads/disable_ad_ui.h"

#include "platform/scene_object.h"
#include "platform/scheduler.h"

namespace pw {

void DisableAdUi::OnEnable() { Scheduler::Of(*this).StartSequence(*this, "disableui"); }

Task DisableAdUi::disableui() {
  co_await Wait(kShownSeconds);
  object().SetActive(false);
}

}  // namespace pw
