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
constexpr Control kUp{"m3", true, 56, 3.5f, "machine_down1"};
constexpr Control kDown{"m3", true, 138, 3.5f, "machine_down"};
constexpr Control kLeft{"m1", false, -3.56f, 4, "machine_left"};
constexpr Control kRight{"m1", false, 2.31f, 4, "machine_left1"};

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

void buttons::up_down() { Press(kUp); }
void buttons::up_up() { Release(kUp); }
void buttons::down_down() { Press(kDown); }
void buttons::down_up() { Release(kDown); }
void buttons::left_down() { Press(kLeft); }
void buttons::left_up() { Release(kLeft); }
void buttons::right_down() { Press(kRight); }
void buttons::right_up() { Release(kRight); }

}  // namespace pw
