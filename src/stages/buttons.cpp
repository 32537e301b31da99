#include "stages/buttons.h"

#include <string_view>

#include "kit/tween.h"
#include "kit/verbs.h"

namespace pw {

namespace {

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
constexpr CraneControl kControls[] = {
    {"up_down", "up_up", {"m3", true, 56, 3.5f, "machine_down1"}},
    {"down_down", "down_up", {"m3", true, 138, 3.5f, "machine_down"}},
    {"left_down", "left_up", {"m1", false, -3.56f, 4, "machine_left"}},
    {"right_down", "right_up", {"m1", false, 2.31f, 4, "machine_left1"}},
};

// A fresh tween, then resume: a paused identical tween wins over the fresh one and carries on
// where the last release stopped it; a different one (the opposite control) replaces it.
void Press(const Control& c) {
  if (c.swings)
    kit::RotateTween(c.object, {.z = c.target, .time = c.time, .local = true});
  else
    kit::MoveTween(c.object, {.x = c.target, .time = c.time, .local = true});
  kit::ResumeTweens(c.object);
  kit::Play(c.sound);
}

void Release(const Control& c) {
  kit::PauseTweens(c.object);
  kit::Stop(c.sound);
}

}  // namespace

void buttons::Bind(ClassBuilder<buttons>& c) {
  for (const CraneControl& k : kControls)
    c.Handler(k.press, [&k](buttons&) { Press(k.control); })
        .Handler(k.release, [&k](buttons&) { Release(k.control); })
        .Uses(k.control.object)
        .Uses(k.control.sound, ObjectKind::Sound);
}

}  // namespace pw
