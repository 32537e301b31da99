#pragma once
// The loading screen's controller (scene 2, named "Loading"): 5.8 s between the menu (or the end
// screen's replay) and the first factory stage, with an interstitial if one has loaded.

#include "platform/component.h"

namespace pw {

class loading : public Component {
 public:
  PW_COMPONENT(loading)
  static void Bind(ClassBuilder<loading>& c) { c.Handler("W8", &loading::W8); }

  // Removes a left-over bicycle `cycle`, calls W8 in 5.8 s, then asks the ad manager (if there is
  // one) for CallHeron.
  void Start() override;
  // Loads scene 3, the first factory stage.
  void W8();
};

}  // namespace pw
