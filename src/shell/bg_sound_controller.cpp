#include "shell/bg_sound_controller.h"

#include "platform/world.h"
#include "shell/back_key.h"

namespace pw {

namespace {
// The world's registered music controller, kept across its scene loads.
struct MusicRecord {
  BgSoundController* live = nullptr;
};
}  // namespace

BgSoundController* BgSoundController::Instance(World& world) { return world.State<MusicRecord>().live; }

BgSoundController::~BgSoundController() {
  BgSoundController*& live = world().State<MusicRecord>().live;
  if (live == this) live = nullptr;
}

void BgSoundController::Awake() {
  BgSoundController*& live = world().State<MusicRecord>().live;
  if (live && live != this) {
    world().Destroy(object());
    return;
  }
  live = this;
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
