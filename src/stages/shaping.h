#pragma once
// The controller of shaping (scene 6): five cast bars pass one after another under the shaping
// press. Each tap on the press wheel runs one cycle: the wheel turns, the press head `p22` turns
// round once while sparks fly, one of five progress marks pops up, and the shaped bar leaves while
// the next one comes in. The fifth cycle ends with the celebration and the load of scene 7.

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

class shaping : public Component {
 public:
  PW_COMPONENT(shaping)
  static void Bind(ClassBuilder<shaping>& c) {
    c.Handler("wheel", &shaping::wheel)
        .Handler("celebrations", &shaping::celebrations)
        .Sequence("machine_loop", &shaping::machine_loop)
        .Sequence("strt", &shaping::strt)
        .Sequence("action1", &shaping::action1)
        .Sequence("action2", &shaping::action2)
        .Sequence("action3", &shaping::action3)
        .Sequence("action4", &shaping::action4)
        .Sequence("action5", &shaping::action5)
        .Field("count", kCountExpected, &shaping::SetCount);
  }

  // Asks the ad manager for its stage interstitial; the belt runs while the first bar comes in.
  void Start() override;

  // Tap handler of `wheel`: the Nth tap starts cycle N (N = 1..5); later calls only count.
  void wheel();
  void celebrations();

  // `bar1` flips every 0.1 s while the belt runs; the stage plays and stops `machine_s` itself.
  Task machine_loop();
  Task strt();
  Task action1();
  Task action2();
  Task action3();
  Task action4();
  Task action5();

  // Taps on the wheel so far (0 at the start; a scene may set another start, which shifts the
  // cycle a tap starts).
  int count = 0;
  // A scene's start of 5 or more would leave the wheel lit for taps that never start a cycle, and
  // the child stuck: such a scene is refused.
  static constexpr std::string_view kCountExpected =
      "an integer below 5 (taps before the first; from 5 on no tap would ever start a cycle)";
  std::string SetCount(const nlohmann::json& value);

 private:
  Task Cycle(int cycle);
};

}  // namespace pw
