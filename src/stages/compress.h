#pragma once
// The controller of compress (scene 4): four raw sheets pass under the press one after another.
// Each tap of `push` runs one press cycle: the ram `c2` comes down and stamps the sheet (the raw
// sheet is swapped for its pressed form), rises again, and the pressed sheet leaves to the right
// while the next raw one comes in. The fourth cycle ends with the celebration and the load of
// the next scene in the factory's order.

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

class compress : public Component {
 public:
  PW_COMPONENT(compress)
  // Its handlers and the scene objects its script names (compress.cpp, beside the tables).
  static void Bind(ClassBuilder<compress>& c);

  // The machine runs while the first raw sheet comes in; the script waits for the taps on `push`.
  void Start() override;

  // Taps on `push` that started a press cycle so far.
  int Count() const { return count_; }

 private:
  // The whole stage: the intro, then one press cycle per tap, then the celebration.
  Task script();
  Task Cycle(int cycle);

  int count_ = 0;
};

}  // namespace pw
