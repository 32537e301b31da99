#pragma once
// Bobs its object 0.2 units down and back, 0.5 s per leg; z moves to 0 with it.
// It starts its one tween when it starts (added at run time: before its object's next frame update)
// and the tween runner keeps it going; it has no settings and no per-frame hook.

#include "platform/component.h"

namespace pw {

class DownArrowEffect : public Component {
 public:
  PW_COMPONENT(DownArrowEffect)
  static void Bind(ClassBuilder<DownArrowEffect>&) {}
  void Start() override;
  // While it is seen, a hint at its place (it points at the target beside it).
  void OfferHint(TouchOffers& offers) const override;
};

}  // namespace pw
