#pragma once
// The controller of freezing (scene 7): the five shaped parts ride into the freezer one after
// another; then the freezer's button comes alive and springs. One tap starts the cooling: steam
// rises, the thermometer needle climbs its track, and the freezer box and the frost on it fade in
// over nine steps. The stage then celebrates and loads scene 8. The child taps exactly once.

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

class freezing : public Component {
 public:
  PW_COMPONENT(freezing)
  // Its handlers and the scene objects its script names (freezing.cpp, beside the tables).
  static void Bind(ClassBuilder<freezing>& c);

  // Asks the ad manager for its stage interstitial; the belt runs while the parts ride in.
  void Start() override;

 private:
  // The whole stage: the parts ride in, then the tap on `push` starts the cooling while the
  // freezer box is still clear (alpha below 0.9).
  Task script();
  Task strt();
  Task colour_action();
};

}  // namespace pw
