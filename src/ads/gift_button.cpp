#include "ads/gift_button.h"

#include "ads/ad_calls.h"
#include "platform/scene_object.h"

namespace pw {

void GiftButton::Update() {
  SceneObject* button = gift.get();
  if (!button) return;
  const AdCalls* ads = AdCalls::instance(world());
  const bool can_show = ads && ads->RewardVideoMayShow();  // loaded, and the pacing lets it show
  if (button->ActiveSelf() != can_show) button->SetActive(can_show);
}

}  // namespace pw
