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
  static void Bind(ClassBuilder<buttons>& c) {
    c.Handler("up_down", &buttons::up_down)
        .Handler("up_up", &buttons::up_up)
        .Handler("down_down", &buttons::down_down)
        .Handler("down_up", &buttons::down_up)
        .Handler("left_down", &buttons::left_down)
        .Handler("left_up", &buttons::left_up)
        .Handler("right_down", &buttons::right_down)
        .Handler("right_up", &buttons::right_up);
  }

  void up_down();
  void up_up();
  void down_down();
  void down_up();
  void left_down();
  void left_up();
  void right_down();
  void right_up();
};

}  // namespace pw
