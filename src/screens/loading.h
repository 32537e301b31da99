#pragma once
// The loading screen's controller (scene 2, named "Loading"): 5.8 s between the menu (or the end
// screen's replay) and the first factory stage, with an interstitial if one has loaded. After a
// trip home from a stage it leads back to that stage instead: going home costs the child at most
// the stage it was in.

#include "platform/component.h"

namespace pw {

class loading : public Component {
 public:
  PW_COMPONENT(loading)
  static void Bind(ClassBuilder<loading>& c) { c.Handler("W8", &loading::W8); }

  // Removes a left-over bicycle `cycle`, calls W8 in 5.8 s, then asks the ad manager (if there is
  // one) for CallHeron.
  void Start() override;
  // Loads the scene after the loading screen in the factory's order (the first stage), or the
  // stage the child went home from (once).
  void W8();
};

}  // namespace pw
