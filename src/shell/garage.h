#pragma once
// What the garage keeps: the bicycles the child has finished, newest first, at most kGarageSize of
// them, kept in the settings store under "Garage" as one row a bicycle:
//   [tyres, bottles, cycles, styles, day]    "Garage": [[3, 5, 4, 2, 20270103], [1, 2, 7, 0, 20270102]]
// The end screen keeps each bicycle as it shows it; the thirteenth pushes the oldest out. A value
// under "Garage" that is not such a list (rows of another length, parts the game does not have,
// more rows than the garage holds) is not ours: it reads as an empty garage, with one log line,
// and the next kept bicycle writes the list afresh. It costs nothing but the garage.
//
// The newest bicycle rolls into the garage the first time the garage opens after it was made;
// that waits in the world (not in the store), so a relaunch shows it standing.

#include <cstddef>
#include <vector>

#include "shell/bicycle.h"

namespace pw {

class World;

inline constexpr const char* kGarageKey = "Garage";
inline constexpr const char* kGarageScene = "garage";
inline constexpr size_t kGarageSize = 12;

// The kept bicycles, newest first (empty for a value that is not ours).
std::vector<Bicycle> GarageBicycles(World& world);
// Keeps a finished bicycle (tyres and bottle chosen) as the newest, and lets it roll in at the
// garage's next opening; one not finished is not kept. Returns whether it was kept.
bool KeepBicycle(World& world, const Bicycle& bicycle);
// Empties the garage (the parents' corner).
void ClearGarage(World& world);

// Whether the newest bicycle is still to roll in; after the call it is not.
bool TakeArrival(World& world);

}  // namespace pw
