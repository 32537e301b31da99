#pragma once
// Spins its object about the world y axis at 100 degrees per second, for ever: every frame it adds
// to the remembered angles and sets them as the object's world Euler angles.

#include "platform/component.h"

namespace pw {

class Rotate : public Component {
 public:
  PW_COMPONENT(Rotate)
  static void Bind(ClassBuilder<Rotate>& c) { c.Field("angle", &Rotate::angle); }
  void Start() override;
  void Update() override;

  Vec3 angle;  // the world Euler angles set every frame, degrees
};

}  // namespace pw
