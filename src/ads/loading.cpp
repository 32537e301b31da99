#include "ads/loading.h"

#include "ads/ad_calls.h"

namespace pw {

void Loading::JustHeron_InterstitialAd() {
  if (AdCalls::instance) AdCalls::instance->CallHeron();
}

void Loading::JustTern_SimpleVideoAd() {
  if (AdCalls::instance) AdCalls::instance->TernInterstitial();
}

void Loading::Heron_Tern() {
  if (AdCalls::instance) AdCalls::instance->Heron_Tern();
}

void Loading::Tern_Heron() {
  if (AdCalls::instance) AdCalls::instance->Tern_Heron();
}

void Loading::RewardedVideoAd() {
  if (AdCalls::instance) AdCalls::instance->RewardVideo("RewardUser");
}

}  // namespace pw
