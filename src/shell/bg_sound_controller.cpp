#include "shell/bg_sound_controller.h"

#include "platform/world.h"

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
  if (world().KeyDown("escape")) world().Quit(0);
}

void dontdestroy::Start() { object().MarkSurvives(); }

}  // namespace pw
