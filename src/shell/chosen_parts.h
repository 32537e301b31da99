#pragma once
// How repairing, painting and the end screen show the bottle and tyres chosen in assembly: every
// variant waits in the scene at scale 0, and the chosen ones are set to (1, 1, 0).

namespace pw {

class GameManager;
struct Bicycle;

// Shows `b<bottles>`, then `t<tyres>` and `t<tyres><tyres>`. A value outside 1 to 5 shows nothing of
// that kind; a missing object stops the caller's start routine at that step.
void ShowChosenParts(const Bicycle& bicycle);
void ShowChosenParts(const GameManager& game);  // the bicycle of the game state

}  // namespace pw
