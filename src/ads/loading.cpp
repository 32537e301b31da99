/*
 * Relays button presses to the world's ad manager, looked up afresh at each call so that no
 * pointer to it is kept.
 */
#include "ads/loading.h"

#include "ads/ad_calls.h"

namespace pw {

void Loading::JustHeron_InterstitialAd() {
  if (AdCalls* ads = AdCalls::instance(world())) ads->CallHeron();
}

void Loading::JustTern_SimpleVideoAd() {
  if (AdCalls* ads = AdCalls::instance(world())) ads->TernInterstitial();
}

void Loading::Heron_Tern() {
  if (AdCalls* ads = AdCalls::instance(world())) ads->Heron_Tern();
}

void Loading::Tern_Heron() {
  if (AdCalls* ads = AdCalls::instance(world())) ads->Tern_Heron();
}

void Loading::RewardedVideoAd() {
  // Overwrites the stored reward name, which the overload without arguments would keep.
  if (AdCalls* ads = AdCalls::instance(world())) ads->RewardVideo("RewardUser");
}

}  // namespace pw
