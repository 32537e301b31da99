#pragma once
// The controller of compress (scene 4): four raw sheets pass under the press one after another.
// Each tap of `push` runs one press cycle: the ram `c2` comes down and stamps the sheet (the raw
// sheet is swapped for its pressed form), rises again, and the pressed sheet leaves to the right
// while the next raw one comes in. The fourth cycle ends with the celebration and the load of
// scene 5.

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

class compress : public Component {
 public:
  PW_COMPONENT(compress)
  static void Bind(ClassBuilder<compress>& c) {
    c.Handler("push", &compress::push)
        .Handler("celebrations", &compress::celebrations)
        .Sequence("machine_loop", &compress::machine_loop)
        .Sequence("strt", &compress::strt)
        .Sequence("action1", &compress::action1)
        .Sequence("action2", &compress::action2)
        .Sequence("action3", &compress::action3)
        .Sequence("action4", &compress::action4);
  }

  // The machine runs while the first raw sheet comes in.
  void Start() override;

  // Tap handler of `push`: the Nth tap starts press cycle N (N = 1..4); later calls only count.
  void push();
  void celebrations();

  // `bar1` flips every 0.1 s and the machine hum restarts every 0.2 s while it runs.
  Task machine_loop();
  Task strt();
  Task action1();
  Task action2();
  Task action3();
  Task action4();

  // Taps on `push` so far.
  int Count() const { return count_; }

 private:
  Task Cycle(int cycle);

  int count_ = 0;
};

}  // namespace pw
