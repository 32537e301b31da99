#include "shell/bicycle.h"

#include "shell/chosen_colour.h"
#include "shell/chosen_parts.h"
#include "shell/chosen_style.h"
#include "shell/game_manager.h"

namespace pw {

Bicycle BicycleOf(const GameManager& game) {
  return {.tyres = game.tyres, .bottles = game.bottles, .cycles = game.cycles, .styles = game.styles};
}

void ShowBicycle(const Bicycle& bicycle) {
  ShowChosenParts(bicycle);
  ShowChosenColour(bicycle);
  ShowChosenStyle(bicycle);
}

}  // namespace pw
