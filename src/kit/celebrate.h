#pragma once
// The celebration every stage ends with.

#include "platform/component.h"
#include "platform/task.h"

namespace pw::kit {

// The particles `taskparticles`, then the sound `task_s`.
void Celebrate();
// How a stage ends: the celebration, and 2.5 s later the load of the scene that follows it in
// the factory's order (kit/factory_flow.h).
Task CelebrateThenNext();

// Binds the handler "celebrations" of a stage's table: the celebration, at once.
template <class C>
void BindCelebrations(ClassBuilder<C>& c) {
  c.Handler("celebrations", [](C&) { Celebrate(); })
      .Uses("taskparticles", ObjectKind::Particles)
      .Uses("task_s", ObjectKind::Sound);
}

}  // namespace pw::kit
