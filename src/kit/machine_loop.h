#pragma once
// The machine loop of compress, melting, shaping and freezing: the bar `bar1` flips between
// scale (1, 1, 0) and (-1, 1, 0) every 0.1 s while the machine runs. Each stage binds it as its
// step sequence "machine_loop"; at the end of a pass the loop starts a new run of itself by name
// and this one ends, so stopping it by name ends it at its current wait (bar1 keeps its scale).

#include <string_view>

#include "platform/component.h"
#include "platform/task.h"

namespace pw::kit {

enum class MachineSound { None, EveryPass };

// One pass of the loop; compress plays `machine_s` at the start of every pass, so the hum
// restarts every 0.2 s; the other stages play and stop the sound themselves.
Task MachineLoop(Component& self, MachineSound sound);

// At most one loop runs per stage: start only while it is stopped; every stop ends the running one.
void StartMachineLoop(Component& self);
void StopMachineLoop(Component& self);

// The belt brings `piece` to local (x, y) in `seconds` while the machine runs; then the machine and
// its hum `machine_s` stop.
Task BeltBringsIn(Component& self, std::string_view piece, float x, float y, float seconds);

// Binds the stage's step sequence "machine_loop" to a pass of the loop with `sound`.
template <class C>
void BindMachineLoop(ClassBuilder<C>& c, MachineSound sound) {
  c.Sequence("machine_loop", [sound](C& self) { return MachineLoop(self, sound); })
      .Uses("bar1")
      .Uses("machine_s", ObjectKind::Sound);
}

}  // namespace pw::kit
