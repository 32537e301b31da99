#pragma once
// Springs its object up to 1.1 and back, 0.5 s per leg.
// It starts its one tween when it starts (added at run time: before its object's next frame update)
// and the tween runner keeps it going; it has no settings and no per-frame hook.

#include "platform/component.h"

namespace pw {

class ScaleBtnEffect : public Component {
 public:
  PW_COMPONENT(ScaleBtnEffect)
  static void Bind(ClassBuilder<ScaleBtnEffect>&) {}
  void Start() override;
  // A pulse marks its own object as hinted.
  void OfferHint(TouchOffers& offers) const override;
};

}  // namespace pw
