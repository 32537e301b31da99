#pragma once
// The controller of melting (scene 5): four pressed plates come one after another to the furnace
// mouth. Each of four taps on `push` runs one melt: the flames light, the furnace shakes, the
// thermometer needle climbs its track while the dial glows, a done sound plays and everything
// settles again while the next plate comes in. After the fourth melt the pouring wheel is offered;
// a tap on it turns the wheel and tips the ladle `p22`, and the stage celebrates and loads scene 6.

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

class melting : public Component {
 public:
  PW_COMPONENT(melting)
  static void Bind(ClassBuilder<melting>& c) {
    c.Handler("push", &melting::push)
        .Handler("wheel", &melting::wheel)
        .Handler("celebrations", &melting::celebrations)
        .Sequence("machine_loop", &melting::machine_loop)
        .Sequence("strt", &melting::strt)
        .Sequence("action1", &melting::action1)
        .Sequence("action2", &melting::action2)
        .Sequence("action3", &melting::action3)
        .Sequence("action4", &melting::action4)
        .Sequence("wheel_action", &melting::wheel_action);
  }

  // Asks the ad manager for its stage interstitial, then the belt runs while the first plate
  // comes in.
  void Start() override;

  // Tap handler of `push`: the Nth tap starts melt N (N = 1..4); later calls only count.
  void push();
  // Tap handler of `wheel`: pours; the wheel takes one tap.
  void wheel();
  void celebrations();

  // `bar1` flips every 0.1 s while the belt runs; the stage plays and stops `machine_s` itself.
  Task machine_loop();
  Task strt();
  Task action1();
  Task action2();
  Task action3();
  Task action4();
  Task wheel_action();

  // Taps on `push` so far.
  int Count() const { return count_; }

 private:
  Task Melt(int cycle);

  int count_ = 0;
};

}  // namespace pw
