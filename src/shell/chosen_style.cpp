#include "shell/chosen_style.h"

#include <string>

#include "kit/verbs.h"
#include "shell/game_manager.h"

namespace pw {

void ShowChosenStyle(const GameManager& game) {
  if (game.styles >= 1 && game.styles <= kStickerStyles)
    kit::SetLocalScale("s" + std::to_string(game.styles), {1, 1, 0});
}

}  // namespace pw
