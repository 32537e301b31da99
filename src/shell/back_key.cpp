#include "shell/back_key.h"

#include "kit/verbs.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw {

void BackKeyToMenu::Update() {
  if (sent_ || !world().KeyDown("escape")) return;
  sent_ = true;
  kit::LoadHome();
}

bool BackKeyToMenu::InScene(const World& world) {
  for (SceneObject* o : world.objects().AllObjects())
    if (o->ActiveInHierarchy() && !o->PendingRemoval() && o->Get<BackKeyToMenu>()) return true;
  return false;
}

}  // namespace pw
