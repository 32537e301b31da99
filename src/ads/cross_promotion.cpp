/*
 * Activates a randomly picked promotion panel, and opens the store link only from the parental
 * gate's callback.
 */
#include "ads/cross_promotion.h"

#include "platform/scene_object.h"
#include "platform/opener.h"
#include "platform/world.h"
#include "shell/parental_gate.h"

namespace pw {

void CrossPromotion::CallCrossPromoAd() {
  if (AdsArray.empty()) return;
  // The upper bound is exclusive: three panels give k from 0 to 2.
  int k = world().random().Range(0, static_cast<int>(AdsArray.size()));
  if (SceneObject* panel = AdsArray[k].get()) panel->SetActive(true);
}

void CrossPromotion::MoreGames() {
  ParentalGate::Ask(*this, "more games", [this] { OpenLinkAfterGate(world(), StoreLink); });
}

}  // namespace pw
