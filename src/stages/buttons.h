#pragma once
// The four press-and-hold crane controls of metal delivery. Left and right drive the machine `m1`
// along its rail (local x -3.56 to 2.31, the whole way in 4 s); up and down swing its arm `m3`
// (local z 56 to 138 degrees, the whole way in 3.5 s). The crane moves only while a control is
// held: a release pauses the movement, and pressing the same control again lets the paused
// movement carry on, while the opposite control starts a fresh one from where the crane stands.

#include <string_view>

#include "platform/component.h"

namespace pw {

namespace crane_controls {

// What holding one control does: a linear local tween of the arm's angle or the machine's x to
// the end of its travel, with the control's motor sound.
struct Control {
  std::string_view object;
  bool swings;   // a turn of the arm about z; otherwise a move of the machine along x
  float target;  // degrees or scene units
  float time;    // seconds for the whole tween
  std::string_view sound;
};
// Each control's handlers, its press and its release, and what holding it does.
struct CraneControl {
  std::string_view press, release;
  Control control;
};
inline constexpr CraneControl kControls[] = {
    {"up_down", "up_up", {"m3", true, 56, 3.5f, "machine_down1"}},
    {"down_down", "down_up", {"m3", true, 138, 3.5f, "machine_down"}},
    {"left_down", "left_up", {"m1", false, -3.56f, 4, "machine_left"}},
    {"right_down", "right_up", {"m1", false, 2.31f, 4, "machine_left1"}},
};
// The rows by control: the arm's two ends of travel and the machine's.
inline constexpr const Control& kUp = kControls[0].control;
inline constexpr const Control& kDown = kControls[1].control;
inline constexpr const Control& kLeft = kControls[2].control;
inline constexpr const Control& kRight = kControls[3].control;

}  // namespace crane_controls

class buttons : public Component {
 public:
  PW_COMPONENT(buttons)
  // Two handlers per control, its press and its release: up_down / up_up, down_down / down_up,
  // left_down / left_up, right_down / right_up (the rows of the control table).
  static void Bind(ClassBuilder<buttons>& c);
};

}  // namespace pw
