#pragma once
// A press-and-hold control: the pointer going down on it calls the `press` handler on every
// component of the target that has it, the release (wherever the pointer is by then) calls the
// `release` handler. A control whose object goes inactive while pressed delivers no release, and
// is not pressed any more when it is active again. Its target may mark it `waiting` (a press on it
// would lead nowhere now): it is then drawn dimmed and not offered to a finger, though a press on
// it is still told to the target, which answers it; a control held down stays live.

#include <string>

#include "platform/component.h"

namespace pw {

class HoldControl : public Component {
 public:
  PW_COMPONENT(HoldControl)
  static void Bind(ClassBuilder<HoldControl>& c) {
    c.Field("target", &HoldControl::target)
        .Field("press", &HoldControl::press)
        .Field("release", &HoldControl::release)
        .HandlerOn("press", &HoldControl::press, &HoldControl::target, true)
        .HandlerOn("release", &HoldControl::release, &HoldControl::target, true)
        .TracesOwnPress();
  }

  void OnEnable() override { pressed_ = false; }
  void OnPointerDown() override;
  void OnPointerUp() override;
  // The press ended without a release (the object went inactive).
  void CancelPress() override { pressed_ = false; }
  bool Pressed() const { return pressed_; }
  // A hold, live while its object is there, unless its target has it waiting and it is not held.
  void OfferTouch(TouchOffers& offers) const override;

  ObjectRef target;     // empty: the control's own object
  std::string press;    // handler name, e.g. "up_down"
  std::string release;  // handler name, e.g. "up_up"
  bool waiting = false;  // set by the target as it goes, never read from a scene

 private:
  void Send(const std::string& handler);
  bool pressed_ = false;
};

}  // namespace pw
