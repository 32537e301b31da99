#pragma once
// The controller of repairing (scene 9): the bicycle stands with the tyres and bottle chosen in
// assembly. The drill, the welder and the hammer come in one after another; the child drags each
// onto the work area `rct2` (the Drag component the script gives each tool decides when it is
// there and raises its `arrived`, which the script awaits). The tool then works by itself: it
// slides to its spot, drills, welds or hammers with its sound for 3 s, and leaves; the next tool
// comes in. After the hammer the stage
// celebrates and the next scene of the factory's order is loaded.

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

struct RepairWork;

class repairing : public Component {
 public:
  PW_COMPONENT(repairing)
  // Its handlers, fields and the scene objects its scripts name (repairing.cpp, beside the tables).
  static void Bind(ClassBuilder<repairing>& c);

  // Asks for the stage-start ad, shows the chosen tyres and bottle, starts the script.
  void Start() override;

 private:
  // The whole stage: the drill comes in (draggable from 0.9 s on); each tool dragged home works
  // (the drill 8.9 s, the welder 5 s, the hammer 7.6 s with the celebration), then the next one
  // comes in; after the hammer, the load of the next scene.
  Task script();
  // One tool's work, from its arrival until it is out of view again.
  Task Work(const RepairWork& work);
};

}  // namespace pw
