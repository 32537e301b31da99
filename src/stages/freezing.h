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
  static void Bind(ClassBuilder<freezing>& c) {
    c.Handler("push", &freezing::push)
        .Handler("celebrations", &freezing::celebrations)
        .Sequence("machine_loop", &freezing::machine_loop)
        .Sequence("strt", &freezing::strt)
        .Sequence("colour_action", &freezing::colour_action);
  }

  // Asks the ad manager for its stage interstitial; the belt runs while the parts ride in.
  void Start() override;

  // Tap handler of `push`: cooling starts while the freezer box is still clear (alpha below 0.9).
  void push();
  void celebrations();

  Task machine_loop();
  Task strt();
  Task colour_action();
};

}  // namespace pw
