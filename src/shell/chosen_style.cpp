#include "shell/chosen_style.h"

#include <string>

#include "kit/verbs.h"
#include "shell/bicycle.h"
#include "shell/game_manager.h"

namespace pw {

void ShowChosenStyle(const GameManager& game) { ShowChosenStyle(BicycleOf(game)); }

void ShowChosenStyle(const Bicycle& bicycle) {
  if (bicycle.styles >= 1 && bicycle.styles <= kStickerStyles)
    kit::SetLocalScale("s" + std::to_string(bicycle.styles), {1, 1, 0});
}

}  // namespace pw
