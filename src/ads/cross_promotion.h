#pragma once
// Shows one of the promotion panels of the scene, chosen at random.

#include <string>
#include <vector>

#include "platform/component.h"

namespace pw {

class CrossPromotion : public Component {
 public:
  PW_COMPONENT(CrossPromotion)
  static void Bind(ClassBuilder<CrossPromotion>& c) {
    c.Field("AdsArray", &CrossPromotion::AdsArray)
        .Field("StoreLink", &CrossPromotion::StoreLink)
        .Handler("CallCrossPromoAd", &CrossPromotion::CallCrossPromoAd)
        .Handler("MoreGames", &CrossPromotion::MoreGames)
        .Leaves();
  }

  // Activates one entry of AdsArray, each as likely as any other; an empty list activates nothing,
  // and neither does an entry whose panel is gone.
  void CallCrossPromoAd();

  // "More games": asks the grown-ups' gate and, after a pass, opens StoreLink, the store's page of
  // our other games.
  void MoreGames();

  std::vector<ObjectRef> AdsArray;  // the promotion panels, set in the scene
  std::string StoreLink = "https://store.pedalworks.example/developer";  // set per build in the scene
};

}  // namespace pw
