#pragma once
// A one-shot turn of its object about one axis after a short pause. Whoever wants a slide starts
// its step sequence slideEffect(angle, time, speed, axis); when the turn ends while the component
// is still on its object, rotateDone raises the flag shared by every slide of its world. The component removes
// itself `time` seconds after the turn begins; a slower turn goes on to its end, finds no
// SlideEffect there, and leaves the flag down.

#include <string>

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

class SlideEffect : public Component {
 public:
  PW_COMPONENT(SlideEffect)
  static void Bind(ClassBuilder<SlideEffect>& c) {
    c.Field("angle", &SlideEffect::angle)
        .Field("time", &SlideEffect::time)
        .Field("speed", &SlideEffect::speed)
        .Field("axis", &SlideEffect::axis)
        .Handler("rotateDone", &SlideEffect::rotateDone);
  }

  SlideEffect() = default;
  // Stores the four values in the fields; the sequence uses its own arguments, not these.
  SlideEffect(float angle, float time, float speed, std::string axis);

  // The turn: flag down, wait 0.5 s, turn `axis` to `angle` in world space at `speed` degrees per
  // second (the speed decides the duration), wait `time`, then remove the first SlideEffect of the
  // object. `speed` must be greater than 0.
  Task slideEffect(float angle, float time, float speed, std::string axis);
  void rotateDone();

  float angle = 0;   // target angle, degrees
  float time = 0;    // seconds: the turn's duration and the wait after starting it
  float speed = 0;   // degrees per second
  std::string axis;  // "x", "y" or "z"

  // True while no slide is in progress; true when the world begins. Shared by every SlideEffect
  // of that world, kept across its scene loads; another world has a flag of its own.
  static bool& isSlideEffectDone(World& world);
};

}  // namespace pw
