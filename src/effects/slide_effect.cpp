/*
 * Turns an object once and reports through a per-world flag: slideEffect lowers it and starts the
 * tween, whose completion handler rotateDone raises it again.
 */
#include "effects/slide_effect.h"

#include "kit/tween.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw {

namespace {
struct SlideFlag {
  bool done = true;
};
}  // namespace

bool& SlideEffect::isSlideEffectDone(World& world) { return world.State<SlideFlag>().done; }

SlideEffect::SlideEffect(float angle_, float time_, float speed_, std::string axis_)
    : angle(angle_), time(time_), speed(speed_), axis(std::move(axis_)) {}

Task SlideEffect::slideEffect(float to, float seconds, float degrees_per_second, std::string about) {
  // Lowered before the pause, so the 0.5 s already counts as part of the slide.
  isSlideEffectDone(world()) = false;
  co_await Wait(0.5f);
  kit::TweenParams turn{.time = seconds, .speed = degrees_per_second, .on_complete = "rotateDone"};
  if (about == "x")
    turn.x = to;
  else if (about == "y")
    turn.y = to;
  else
    turn.z = to;
  turn.on_complete_target = object().Id();
  kit::RotateTween(object(), turn);
  // With seconds = 2, a 90 degree turn at 90 degrees per second ends after 1 s, so rotateDone is
  // reached before the removal.
  co_await Wait(seconds);
  if (SlideEffect* first = object().Get<SlideEffect>()) object().RemoveComponent(*first);
}

void SlideEffect::rotateDone() { isSlideEffectDone(world()) = true; }

}  // namespace pw
