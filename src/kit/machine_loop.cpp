#include "kit/machine_loop.h"

#include "kit/tween.h"
#include "kit/verbs.h"
#include "platform/scheduler.h"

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
  if (!Scheduler::Of(self).IsSequenceRunning(self, kLoop)) Start(self, kLoop);
}

void StopMachineLoop(Component& self) { StopSequence(self, kLoop); }

Task BeltBringsIn(Component& self, std::string_view piece, float x, float y, float seconds) {
  MoveTween(piece, {.x = x, .y = y, .time = seconds, .local = true});
  co_await Wait(seconds);
  StopMachineLoop(self);
  Stop("machine_s");
}

}  // namespace pw::kit
