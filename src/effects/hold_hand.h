#pragma once
// A hand that shows a press-and-hold, for a control that needs one and got only a tap: asked to
// (Show), it comes over the control with its fingertip on it, presses down and stays down for a
// long moment before it lifts, kPresses times, then goes. A finger going down anywhere sends it
// away at once. The hand is its own object (its sprite), hidden with scale 0.

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace pw {

class HoldHand : public Component {
 public:
  PW_COMPONENT(HoldHand)
  static void Bind(ClassBuilder<HoldHand>& c) { c.Field("offset", &HoldHand::offset); }

  static constexpr double kDown = 0.3, kHeld = 1.0, kUp = 0.3;  // seconds of one shown press
  static constexpr int kPresses = 2;
  static constexpr float kLift = 0.3f;  // scene units above the control before it presses

  void Start() override;  // hidden until asked
  // Shows the hold on `target` from now (again from the start if it is showing).
  void Show(SceneObject& target);
  bool Showing() const { return showing_; }
  void Update() override;

  Vec3 offset{0, -0.38f, 0};  // the hand from the target's middle: its fingertip on it

 private:
  void Hide();
  ObjectRef target_;
  double since_ = 0;
  bool showing_ = false;
  bool finger_was_down_ = false;
};

}  // namespace pw
