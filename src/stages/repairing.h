#pragma once
// The controller of repairing (scene 9): the bicycle stands with the tyres and bottle chosen in
// assembly. The drill, the welder and the hammer come in one after another; the child drags each
// onto the work area `rct2` (the Drag component decides when it is there and calls the handler
// named after the tool). The tool then works by itself: it slides to its spot, drills, welds or
// hammers with its sound for 3 s, and leaves; the next tool comes in. After the hammer the stage
// celebrates and painting (scene 10) is loaded.
//
// The scene object carrying this component is itself named `repairing`: the drag component
// finds the controller by that name.

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

class repairing : public Component {
 public:
  PW_COMPONENT(repairing)
  static void Bind(ClassBuilder<repairing>& c) {
    c.Handler("drill", &repairing::drill)
        .Handler("welder", &repairing::welder)
        .Handler("hammer", &repairing::hammer)
        .Handler("celebrations", &repairing::celebrations)
        .Sequence("strt", &repairing::strt)
        .Sequence("drill_action", &repairing::drill_action)
        .Sequence("welder_action", &repairing::welder_action)
        .Sequence("hammer_action", &repairing::hammer_action);
  }

  // Asks for the stage-start ad, shows the chosen tyres and bottle, starts the intro.
  void Start() override;

  // Called by the drag component when its tool has arrived in the work area.
  void drill();
  void welder();
  void hammer();
  void celebrations();

  // The drill comes in and can be dragged from 0.9 s on.
  Task strt();
  // Two spots of 3 s drilling each, then out; the welder comes in (8.9 s in all).
  Task drill_action();
  // 3 s of sparks, then out; the hammer comes in (5 s in all).
  Task welder_action();
  // 3 s of hammering, then out, the celebration and the load of scene 10 (7.6 s in all).
  Task hammer_action();
};

}  // namespace pw
