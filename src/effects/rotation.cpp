/*
 * Tips z by 5 degrees before the tween call, which reads its start angle at once.
 */
#include "effects/rotation.h"

#include "kit/tween.h"
#include "platform/scene_object.h"

namespace pw {

void Rotation::Start() {
  SceneObject& o = object();
  Vec3 e = o.LocalEuler();
  o.SetLocalEuler({e.x, e.y, e.z + 5});
  kit::RotateTween(o, {.z = -15000, .speed = 20});
}

}  // namespace pw
