#pragma once
// Shows one of the promotion panels of the scene, chosen at random.

#include <vector>

#include "platform/component.h"

namespace pw {

class CrossPromotion : public Component {
 public:
  PW_COMPONENT(CrossPromotion)
  static void Bind(ClassBuilder<CrossPromotion>& c) {
    c.Field("AdsArray", &CrossPromotion::AdsArray).Handler("CallCrossPromoAd", &CrossPromotion::CallCrossPromoAd);
  }

  // Activates one entry of AdsArray, each as likely as any other; an empty list activates nothing,
  // and neither does an entry whose panel is gone.
  void CallCrossPromoAd();

  std::vector<ObjectRef> AdsArray;  // the promotion panels, set in the scene
};

}  // namespace pw
