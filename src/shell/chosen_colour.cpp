#include "shell/chosen_colour.h"

#include "kit/verbs.h"
#include "shell/bicycle.h"
#include "shell/game_manager.h"

namespace pw {

const PaintColour* PaintColourOf(int cycles) {
  for (const PaintColour& c : kPaintColours)
    if (c.code == cycles) return &c;
  return nullptr;
}

void ShowChosenColour(const GameManager& game) { ShowChosenColour(BicycleOf(game)); }

void ShowChosenColour(const Bicycle& bicycle) {
  if (const PaintColour* c = PaintColourOf(bicycle.cycles)) kit::SetColor(c->layer, {1, 1, 1, 1});
}

}  // namespace pw
