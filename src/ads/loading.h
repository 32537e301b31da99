#pragma once
// Placement relays for the scenes' buttons: each handler calls one placement of the ad manager,
// when there is one. (Not the loading screen's controller `loading`.)

#include "platform/component.h"

namespace pw {

class Loading : public Component {
 public:
  PW_COMPONENT(Loading)
  static void Bind(ClassBuilder<Loading>& c) {
    c.Handler("JustHeron_InterstitialAd", &Loading::JustHeron_InterstitialAd)
        .Handler("JustTern_SimpleVideoAd", &Loading::JustTern_SimpleVideoAd)
        .Handler("Heron_Tern", &Loading::Heron_Tern)
        .Handler("Tern_Heron", &Loading::Tern_Heron)
        .Handler("RewardedVideoAd", &Loading::RewardedVideoAd);
  }

  void JustHeron_InterstitialAd();  // CallHeron
  void JustTern_SimpleVideoAd();    // TernInterstitial
  void Heron_Tern();
  void Tern_Heron();
  void RewardedVideoAd();  // RewardVideo with the reward name "RewardUser"
};

}  // namespace pw
