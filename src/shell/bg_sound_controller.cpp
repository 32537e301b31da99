#include "shell/bg_sound_controller.h"

#include "platform/world.h"
#include "shell/back_key.h"

namespace pw {

BgSoundController::~BgSoundController() {
  if (instance_ == this) instance_ = nullptr;
}

void BgSoundController::Awake() {
  if (instance_ && instance_ != this) {
    world().Destroy(object());
    return;
  }
  instance_ = this;
  object().MarkSurvives();
}

void BgSoundController::Update() {
  if (!world().KeyDown("escape")) {
    back_key_taken_ = false;
    return;
  }
  // A scene that takes the back key (the paint gun workshop) keeps the whole press.
  if (back_key_taken_ || BackKeyToMenu::InScene(world())) {
    back_key_taken_ = true;
    return;
  }
  world().Quit(0);
}

void dontdestroy::Start() { object().MarkSurvives(); }

}  // namespace pw
