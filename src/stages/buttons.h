#pragma once
// The four press-and-hold crane controls of metal delivery. Left and right drive the machine `m1`
// along its rail (local x -3.56 to 2.31, the whole way in 4 s); up and down swing its arm `m3`
// (local z 56 to 138 degrees, the whole way in 3.5 s). The crane moves only while a control is
// held: a release pauses the movement, and pressing the same control again lets the paused
// movement carry on, while the opposite control starts a fresh one from where the crane stands.

#include "platform/component.h"

namespace pw {

class buttons : public Component {
 public:
  PW_COMPONENT(buttons)
  // Two handlers per control, its press and its release: up_down / up_up, down_down / down_up,
  // left_down / left_up, right_down / right_up (the rows of the control table).
  static void Bind(ClassBuilder<buttons>& c);
};

}  // namespace pw
