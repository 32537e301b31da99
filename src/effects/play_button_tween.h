#pragma once
// Pulses its object between its scale and (1.06, 1.06, 0), 0.5 s per leg.
// It starts its one tween when it starts (added at run time: before its object's next frame update)
// and the tween runner keeps it going; it has no settings and no per-frame hook.

#include "platform/component.h"

namespace pw {

class PlayButtonTween : public Component {
 public:
  PW_COMPONENT(PlayButtonTween)
  static void Bind(ClassBuilder<PlayButtonTween>&) {}
  void Start() override;
  // A pulse marks its own object as hinted.
  void OfferTouch(TouchOffers& offers) const override;
};

}  // namespace pw
