#pragma once
// Makes a hint or button breathe: its width goes between its scale and 0.98, 0.2 s per leg.
// It starts its one tween when it starts (added at run time: before its object's next frame update)
// and the tween runner keeps it going; it has no settings and no per-frame hook.

#include "platform/component.h"

namespace pw {

class ArrowEffect : public Component {
 public:
  PW_COMPONENT(ArrowEffect)
  static void Bind(ClassBuilder<ArrowEffect>&) {}
  void Start() override;
  // While it is seen, a hint at its place (it points at the target beside it).
  void OfferHint(TouchOffers& offers) const override;
};

}  // namespace pw
