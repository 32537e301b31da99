#include "stages/buttons.h"

#include <string_view>

#include "kit/tween.h"
#include "kit/verbs.h"

namespace pw {

namespace {

// A fresh tween, then resume: a paused identical tween wins over the fresh one and carries on
// where the last release stopped it; a different one (the opposite control) replaces it.
void Press(const crane_controls::Control& c) {
  if (c.swings)
    kit::RotateTween(c.object, {.z = c.target, .time = c.time, .local = true});
  else
    kit::MoveTween(c.object, {.x = c.target, .time = c.time, .local = true});
  kit::ResumeTweens(c.object);
  kit::Play(c.sound);
}

void Release(const crane_controls::Control& c) {
  kit::PauseTweens(c.object);
  kit::Stop(c.sound);
}

}  // namespace

void buttons::Bind(ClassBuilder<buttons>& c) {
  for (const crane_controls::CraneControl& k : crane_controls::kControls)
    c.Handler(k.press, [&k](buttons&) { Press(k.control); })
        .Handler(k.release, [&k](buttons&) { Release(k.control); })
        .Uses(k.control.object)
        .Uses(k.control.sound, ObjectKind::Sound);
}

}  // namespace pw
