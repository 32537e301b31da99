#pragma once
// A bicycle the child has made, as the scenes after assembly draw it: the tyre style (1 to 5), the
// bottle colour (1 to 5), the paint colour (`cycles`, 1 to 7; 0 unpainted) and the sticker style
// (1 to 7; 0 none), and the local day it was finished (yyyymmdd; 0 unknown). The game state
// holds the one being made; the garage keeps the finished ones.

#include <cstdint>

namespace pw {

class GameManager;

struct Bicycle {
  int32_t tyres = 0;
  int32_t bottles = 0;
  int32_t cycles = 0;
  int32_t styles = 0;
  int32_t day = 0;
  bool operator==(const Bicycle&) const = default;
};

// The bicycle of the game state as it stands (day 0).
Bicycle BicycleOf(const GameManager& game);

// Its parts shown the way the end screen shows them: the chosen bottle and tyres
// (shell/chosen_parts.h), the painted colour's layer (shell/chosen_colour.h) and the stickers
// (shell/chosen_style.h). The objects are looked up by name; a missing one stops the caller.
void ShowBicycle(const Bicycle& bicycle);

}  // namespace pw
