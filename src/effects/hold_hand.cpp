#include "effects/hold_hand.h"

#include <algorithm>
#include <cmath>

#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw {

void HoldHand::Start() { object().SetLocalScale({0, 0, 0}); }

void HoldHand::Show(SceneObject& target) {
  target_ = ObjectRef(target);
  since_ = world().Time();
  showing_ = true;
  // The finger that tapped may still be on its way up: only a press after this one sends it away.
  finger_was_down_ = world().GetSystem<PointerInput>().PointerDown();
}

void HoldHand::Hide() {
  showing_ = false;
  object().SetLocalScale({0, 0, 0});
}

void HoldHand::Update() {
  if (!showing_) return;
  const bool down = world().GetSystem<PointerInput>().PointerDown();
  const bool pressed_now = down && !finger_was_down_;
  finger_was_down_ = down;
  SceneObject* target = target_.get();
  const double t = world().Time() - since_;
  constexpr double kOne = kDown + kHeld + kUp;
  if (pressed_now || !target || !target->ActiveInHierarchy() || t >= kOne * kPresses) {
    Hide();
    return;
  }
  // Down onto the control, a long stay with the hand pressed a little flatter, then up.
  const double p = std::fmod(t, kOne);
  float lift = 0;
  if (p < kDown) lift = static_cast<float>(1 - p / kDown);
  else if (p > kDown + kHeld) lift = static_cast<float>((p - kDown - kHeld) / kUp);
  const auto* shape = target->Get<BoxShape2D>();
  const Vec3 middle = shape ? shape->WorldBox().center : target->Position();
  object().SetPosition(middle + offset + Vec3{0, kLift * lift, 0});
  const float squash = 1 - 0.08f * (1 - lift);
  object().SetLocalScale({1, squash, 1});
}

}  // namespace pw
