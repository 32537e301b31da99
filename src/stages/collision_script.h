#pragma once
// The crane's grabber: its trigger box picks up the sheet whose turn it is and drops a carried
// sheet when it touches the drop zone `machine_collider`; each drop raises `dropped`, which the
// stage's script awaits.
//
// The sheets are lifted in the order metal1 .. metal4. Only the awaited sheet's collider is on
// (the controller switches the next one on after each placement), and the name is checked too,
// so touching any other sheet does nothing. The drop zone is switched on only while a sheet is
// carried, so a drop cannot come without a pick-up.

#include "platform/component.h"
#include "platform/event.h"

namespace pw {

class collision_script : public Component {
 public:
  PW_COMPONENT(collision_script)
  // Its handlers, fields and the scene objects its scripts name (collision_script.cpp, beside the tables).
  static void Bind(ClassBuilder<collision_script>& c);

  // Waits for sheet 1 and hides the drop zone, whatever the scene held.
  void Start() override;
  // Pick-up of the awaited sheet, then the drop at the drop zone (both for the same entry).
  void OnTriggerEnter2D(SceneObject& other) override;

  // The drop zone (the object named `machine_collider`).
  ObjectRef machie_collider;
  // The sheet whose pick-up is awaited, 1 to 4; 5 once the fourth is lifted. Sheet count - 1 is
  // the one carried, if any.
  int count = 1;

  // A sheet has been dropped on the conveyor (raised once per sheet, after its hints are set).
  Event dropped{*this};

 private:
  void PickUp(SceneObject& sheet);
  void Drop();
  void ShowDropZone(bool shown);
};

}  // namespace pw
