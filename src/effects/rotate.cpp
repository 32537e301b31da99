/*
 * Reads the world angles once, then overwrites them every frame from its own copy, so turns made
 * elsewhere are lost.
 */
#include "effects/rotate.h"

#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw {

void Rotate::Start() { angle = object().Euler(); }

void Rotate::Update() {
  angle.y += 100 * world().DeltaTime();
  object().SetEuler(angle);
}

}  // namespace pw
