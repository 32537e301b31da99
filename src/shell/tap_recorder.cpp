#include "shell/tap_recorder.h"

#include <string>

#include "platform/world.h"
#include "shell/game_manager.h"

namespace pw {

void TapRecorder::OnTap(const SceneObject&, std::string_view, int i) {
  GameManager::Instance(world_).i = i;
  world_.Info(std::to_string(i));
}

}  // namespace pw
