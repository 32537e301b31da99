#pragma once
// Turns its object backwards (clockwise) at 20 degrees per second, once: by the rotate rule the end
// angle is -15000 + 360, so from an angle of 5 the turn lasts (5 + 15000 - 360) / 20 = 732.25 s.
// It starts its one tween when it starts (added at run time: before its object's next frame update)
// and the tween runner keeps it going; it has no settings and no per-frame hook.

#include "platform/component.h"

namespace pw {

class Rotation : public Component {
 public:
  PW_COMPONENT(Rotation)
  static void Bind(ClassBuilder<Rotation>&) {}
  void Start() override;
};

}  // namespace pw
