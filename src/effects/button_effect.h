#pragma once
// A wobble for a part button: swings between +5 and -5 degrees, 10/45 s per swing.
// It starts its one tween when it starts (added at run time: before its object's next frame update)
// and the tween runner keeps it going; it has no settings and no per-frame hook.

#include "platform/component.h"

namespace pw {

class ButtonEffect : public Component {
 public:
  PW_COMPONENT(ButtonEffect)
  static void Bind(ClassBuilder<ButtonEffect>&) {}
  void Start() override;
  // A pulse marks its own object as hinted.
  void OfferHint(TouchOffers& offers) const override;
};

}  // namespace pw
