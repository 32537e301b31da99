#include "shell/chosen_parts.h"

#include <string>

#include "kit/verbs.h"
#include "shell/bicycle.h"
#include "shell/game_manager.h"

namespace pw {

void ShowChosenParts(const GameManager& game) { ShowChosenParts(BicycleOf(game)); }

void ShowChosenParts(const Bicycle& bicycle) {
  for (int k = 1; k <= 5; ++k)
    if (bicycle.bottles == k) kit::SetLocalScale("b" + std::to_string(k), {1, 1, 0});
  for (int k = 1; k <= 5; ++k)
    if (bicycle.tyres == k) {
      std::string digit = std::to_string(k);
      kit::SetLocalScale("t" + digit, {1, 1, 0});
      kit::SetLocalScale("t" + digit + digit, {1, 1, 0});
    }
}

}  // namespace pw
