#pragma once
// Makes its sprite blink for as long as its object is there: hidden, then shown untinted, each
// phase lasting a fresh random time between 0 and 1 s (both ends possible; a wait of 0 lets the
// next phase follow in the next frame). Any tint set in the scene is replaced by white.

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

class BlinkEffect : public Component {
 public:
  PW_COMPONENT(BlinkEffect)
  static void Bind(ClassBuilder<BlinkEffect>& c) {
    c.Field("time", &BlinkEffect::time).Sequence("blinkEffect", &BlinkEffect::blinkEffect);
  }
  void Start() override;
  // While it is seen, a hint at its place (it points at the target beside it).
  void OfferHint(TouchOffers& offers) const override;
  Task blinkEffect();

  float time = 0;  // the length of the current wait, seconds
};

}  // namespace pw
