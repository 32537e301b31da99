#pragma once
// The crane's helper in metal delivery, for hands too small or too quick for the four controls.
// While the controls are shown and none is held, it shows after a moment (even while the crane
// still runs on) an arrow over the control that brings the grabber towards what it should reach
// next (the sheet whose turn it is, or the drop spot while a sheet hangs on the grabber). And once
// the crane has stood still for a moment over that place (its rail there, only the arm to go) or
// with the grabber within half a sheet of it, it takes the crane the rest of the way: the grabber
// goes down onto the sheet and takes it, or onto the drop spot and lets the sheet go, and a near
// miss counts. A crane driven without pauses (one control after the other) is never moved.
// A control that lies over the crane is drawn see-through, so the crane is never hidden by it.

#include <array>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/sprite.h"

namespace pw {

class crane_guide : public Component {
 public:
  PW_COMPONENT(crane_guide)
  static void Bind(ClassBuilder<crane_guide>&) {}

  void Update() override;

  static constexpr float kHintAfter = 0.1f;   // seconds of no control held before the arrow shows
  static constexpr float kEaseAfter = 0.25f;  // seconds of standing still before the crane goes in
  static constexpr float kNear = 0.37f;       // half a sheet: how near counts
  static constexpr float kEaseTime = 0.4f;    // seconds the crane takes over the last bit

  // The crane control (its object's name: "up", "down", "left" or "right") that brings the grabber
  // towards `target`, and the crane's rail x and arm angle that put the grabber on it.
  struct Plan {
    std::string_view control;
    float rail_x = 0, arm_z = 0;
  };
  static Plan PlanFor(const SceneObject& rail, const SceneObject& arm, const SceneObject& grabber, Vec3 target);
  // What the grabber should reach now: the sheet whose turn it is, or the drop spot while a sheet
  // hangs on the grabber; none once every sheet is delivered.
  static SceneObject* Goal(World& world, SceneObject& grabber);

 private:
  void ShowArrow(std::string_view control);
  // A control the crane is behind lets it show through (while the controls are shown): given the
  // controls found this frame (none: they are hidden), the crane's rail and its grabber.
  void SeeThroughKeys(const std::array<SceneObject*, 4>& controls, SceneObject* rail, SceneObject* grabber);
  double free_since_ = 0;   // since no control is held (while the controls are shown)
  double still_since_ = 0;  // since the grabber last moved, within that
  bool idle_ = false;
  bool eased_ = false;
  Vec3 last_grabber_;
  std::array<ObjectRef, 4> keys_;  // up, down, left, right
  std::vector<Bounds> crane_;      // the crane's parts as drawn, this frame (kept to be reused)
};

}  // namespace pw
