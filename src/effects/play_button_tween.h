#pragma once
// Pulses its object between its scale and (1.06, 1.06, 0), 0.5 s per leg.
// It starts its one tween when it starts (added at run time: before its object's next frame update)
// and the tween runner keeps it going.
//
// With `call_after` above 0 the button calls the child who has not found it: after that many
// seconds with no touch anywhere (from its start, or from the last press), it hops up and down by
// kHop, kHopLeg seconds a way, until the next press sets it down where it stood. The hop is a
// move tween: a button that is still being moved in when the call comes would stop there.

#include <cstdint>

#include "platform/component.h"

namespace pw {

class PlayButtonTween : public Component {
 public:
  PW_COMPONENT(PlayButtonTween)
  static void Bind(ClassBuilder<PlayButtonTween>& c) { c.Field("call_after", &PlayButtonTween::call_after); }
  void Start() override;
  // Watches for a stretch without touches when the button calls (no work otherwise).
  void Update() override;
  // A pulse marks its own object as hinted.
  void OfferHint(TouchOffers& offers) const override;

  static constexpr float kScale = 1.06f, kLeg = 0.5f;  // the pulse
  static constexpr float kHop = 0.3f, kHopLeg = 0.3f;  // the call: scene units up, seconds a way
  static constexpr float kSetDown = 0.15f;             // seconds back to where it stood

  float call_after = 0;  // seconds without a touch before it calls; 0: never

  bool Calling() const { return calling_; }

 private:
  float rest_y_ = 0;  // local y where the call began
  double quiet_since_ = 0;
  uint64_t presses_ = 0;
  bool calling_ = false;
};

}  // namespace pw
