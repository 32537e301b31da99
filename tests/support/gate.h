#pragma once
// A grown-up at the gate: reads the four numbers it asks for and taps their keys, finger down and
// up on each, through the pointer input like any other tap.

#include <string>

#include <gtest/gtest.h>

#include "shell/parental_gate.h"
#include "support/world_fixture.h"

namespace pw::testing {

inline void PassGate(World& world) {
  ParentalGate* gate = ParentalGate::Open(world);
  ASSERT_NE(gate, nullptr) << "no gate is up";
  const auto answer = gate->Answer();
  for (int digit : answer) Tap(world, "gate_key" + std::to_string(digit));
}

// A key that is not the next one asked for.
inline int WrongKey(World& world) {
  ParentalGate* gate = ParentalGate::Open(world);
  if (!gate) return 1;
  const int next = gate->Answer()[gate->Progress()];
  return next == 9 ? 1 : next + 1;
}

}  // namespace pw::testing
