/*
 * Flips bar1 there and back in one 0.2 s pass, then starts the next pass by name.
 */
#include "kit/machine_loop.h"

#include "kit/verbs.h"

namespace pw::kit {

namespace {
// Must match the name the stage binds its sequence under, as starting, stopping and the running
// check all go by it.
constexpr std::string_view kLoop = "machine_loop";
}

Task MachineLoop(Component& self, MachineSound sound) {
  if (sound == MachineSound::EveryPass) Play("machine_s");
  SetLocalScale("bar1", {1, 1, 0});
  co_await Wait(0.1f);
  SetLocalScale("bar1", {-1, 1, 0});
  co_await Wait(0.1f);
  Start(self, kLoop);
}

void StartMachineLoop(Component& self) {
  if (!self.world().IsSequenceRunning(self, kLoop)) Start(self, kLoop);
}

void StopMachineLoop(Component& self) { StopSequence(self, kLoop); }

}  // namespace pw::kit
