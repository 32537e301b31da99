#pragma once
// The controller of shaping (scene 6): five cast bars pass one after another under the shaping
// press. Each tap on the press wheel runs one cycle: the wheel turns, the press head `p22` turns
// round once while sparks fly, one of five progress marks pops up, and the shaped bar leaves while
// the next one comes in. The fifth cycle ends with the celebration and the load of the next scene.

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

class shaping : public Component {
 public:
  PW_COMPONENT(shaping)
  // Its handlers and the scene objects its script names (shaping.cpp, beside the tables).
  static void Bind(ClassBuilder<shaping>& c);

  // Asks the ad manager for its stage interstitial; the belt runs while the first bar comes in;
  // the script waits for the taps on the wheel.
  void Start() override;

  // Taps on the wheel so far (0 at the start; a scene may set another start, which shifts the
  // cycle a tap starts: the Nth cycle is the one tap N takes the count to).
  int count = 0;
  // A scene's start of 5 or more would leave the wheel lit for taps that never start a cycle, and
  // the child stuck: such a scene is refused.
  static constexpr std::string_view kCountExpected =
      "an integer below 5 (taps before the first; from 5 on no tap would ever start a cycle)";
  std::string SetCount(const nlohmann::json& value);

 private:
  // The whole stage: the intro, one cycle per tap on the wheel, then the celebration.
  Task script();
  Task strt();
  Task Cycle(int cycle);
};

}  // namespace pw
