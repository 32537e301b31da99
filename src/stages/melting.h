#pragma once
// The controller of melting (scene 5): four pressed plates come one after another to the furnace
// mouth. Each of four taps on `push` runs one melt: the flames light, the furnace shakes, the
// thermometer needle climbs its track while the dial glows, a done sound plays and everything
// settles again while the next plate comes in. After the fourth melt the pouring wheel is offered;
// a tap on it turns the wheel and tips the ladle `p22`, and the stage celebrates and goes on.

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

class melting : public Component {
 public:
  PW_COMPONENT(melting)
  // Its handlers and the scene objects its script names (melting.cpp, beside the tables).
  static void Bind(ClassBuilder<melting>& c);

  // Taps on `push` that started a melt so far.
  int Count() const { return count_; }

  // Asks the ad manager for its stage interstitial and starts the script: the belt runs while
  // the first plate comes in; then it waits for four taps on `push` and one on `wheel`.
  void Start() override;

 private:
  // The whole stage: the intro, one melt per tap on `push`, then the pour at the tap on `wheel`.
  Task script();
  Task Melt(int cycle);
  Task wheel_action();

  int count_ = 0;
};

}  // namespace pw
