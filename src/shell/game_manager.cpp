#include "shell/game_manager.h"

namespace pw {

GameManager& GameManager::Instance() {
  static GameManager* state = new GameManager();  // never destroyed before the process ends
  return *state;
}

}  // namespace pw
