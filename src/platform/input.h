#pragma once
// Pointer input: the mouse and touches, in world coordinates, routed to the object under them.
//
// The front ends queue the pointer events of a frame (Press, Move, Release); the world delivers
// them at the start of its next frame, in the order they came. Pointer 0 is the mouse, any other
// id a finger. The first finger down is the primary pointer; other fingers are ignored until it
// is lifted.
//
// A press hit-tests the active, enabled BoxShape2D shapes under the point. The front-most one
// wins: the highest SpriteRenderer sorting order on its object (0 without a sprite), and between
// equals the object made later. Every component of that object gets OnPointerDown (a TapButton
// begins its press there, a HoldControl is pressed); then, in every later frame while the pointer
// stays down, OnDrag (moved or not); then, in the frame of the release and wherever it happens,
// OnPointerUp. A component that is removed, or whose object goes inactive, while the pointer is
// down hears nothing more of that press, not even after its object is active again. (The check
// runs in every input phase, so an object switched off and on again between two of them keeps
// its press.)
//
// A press that hits no shape, or only one that makes no target (plain art with a box:
// touch_target.h), is taken by the nearest shape with a reach (box_shape.h) that holds the point
// within it, whose object answers a press and that the hit shape does not lie in front of: a
// touch just beside a live button presses it, as a small finger means it to. A press on another
// target (a button whose turn has not come) stays its own. A press that starts nothing (nothing
// that answers a press now took it) is told to the listeners as a miss, where it went down.
//
// The trace hears "drag" down and up for presses on objects without a tap button or hold
// control (those report their own tap and hold lines); "up" only while the pressed shape is still
// there, since a dragged tool that arrived drops its shape and reports "arrive" itself.

#include <cstdint>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/system.h"

namespace pw {

class BoxShape2D;
class World;

// One pointer event as a front end hands it over: a finger (or the mouse) went down, moved or up.
enum class PointerPhase { kDown, kMove, kUp };
struct PointerEvent {
  PointerPhase phase;
  int pointer;
  Vec3 world;
};

class PointerInput : public System {
 public:
  explicit PointerInput(World& world);

  // Queue one event for the next frame; `world` is the pointer's place in scene units.
  void Press(int pointer_id, Vec3 world);
  void Move(int pointer_id, Vec3 world);
  void Release(int pointer_id, Vec3 world);
  void Queue(const PointerEvent& event) { queue_.push_back(event); }
  // The events queued for the next frame, in the order they came (a recorded run reads them here),
  // and forgetting them (a replayed run drops what the window hands it).
  const std::vector<PointerEvent>& Queued() const { return queue_; }
  void DropQueued() { queue_.clear(); }

  // Where the primary pointer is (its last delivered place) and whether it is down.
  Vec3 PointerWorld() const { return position_; }
  bool PointerDown() const { return down_; }
  // Presses delivered so far (any pointer): a screen tells a new touch by a change.
  uint64_t Presses() const { return press_serial_; }

  // The front-most active, enabled shape containing the point, or nullptr.
  BoxShape2D* HitTest(Vec3 world) const;
  // The shapes a touch can land on, in the order a hit test weighs them (objects in creation
  // order, each object's components in order), each with the sorting order it is drawn at; and
  // the topmost of them at a point. While nothing changes, HitTest(p, HitCandidates()) is
  // HitTest(p): one list serves many points (the touch targets of a frame).
  struct HitCandidate {
    BoxShape2D* shape;
    int order;
  };
  std::vector<HitCandidate> HitCandidates() const;
  static BoxShape2D* HitTest(Vec3 world, const std::vector<HitCandidate>& candidates);
  // The shape a press at the point lands on: the hit one when its object makes a target (live or
  // not), else the nearest answering one whose reach holds the point and that is drawn no lower
  // than the hit one, else the hit one (or nullptr).
  BoxShape2D* PressTarget(Vec3 world) const;
  // Whether the point counts as over the object for a press it has taken: its box is the one hit
  // there, or no other target lies under the point and it is within the reach of the object's
  // box (a button counts a release beside it while it is busy with that very press).
  bool Over(const SceneObject& object, Vec3 world) const;
  // The object whose components took the press that is down now, or nullptr.
  SceneObject* PressedObject() const;

  void Input() override;
  void OnComponentRemoved(Component& c) override;

 private:
  void BeginPress();
  void EndPress();
  void DropLost();
  static bool Alive(const Component* c);

  World& world_;
  std::vector<PointerEvent> queue_;
  bool down_ = false;
  int primary_ = 0;
  Vec3 position_;
  uint64_t press_serial_ = 0;  // counts delivered presses, so a frame knows whether one began
  // The press that is down: the object it hit, its shape, and the components that took it (an
  // entry becomes null when the component is removed or its object goes inactive).
  ObjectId pressed_object_;
  BoxShape2D* pressed_shape_ = nullptr;
  std::vector<Component*> receivers_;
  bool traced_ = false;
};

}  // namespace pw
