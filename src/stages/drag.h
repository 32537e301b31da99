#pragma once
// The drag component of repairing: the stage adds it to the drill, the welder and the hammer when
// each one's turn comes. The tool follows the finger (or the mouse) from where it was picked up,
// keeping the distance between the two it had at the press. As soon as the tool's own position
// lies strictly inside the work area `rct2`, it is handed to the stage: the component and the box
// it was picked up by go (at the end of the frame), the hints go, and the component raises
// `arrived`, which the stage's script awaits. Let go anywhere short of the work area, the tool
// jumps back to where it was picked up, at world z 0.
//
// The component needs a BoxShape2D on its object to be picked up by; it brings one (the size of
// the object's sprite) when the object has none.

#include <array>
#include <string_view>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/notification.h"

namespace pw {

// What the component knows of each tool: the hints shown while it is held.
struct RepairTool {
  std::string_view name;
  std::array<std::string_view, 2> hints;  // the second may be empty
};
inline constexpr std::array<RepairTool, 3> kRepairTools{{
    {"drill", {"ind_drill1", "ind_drill2"}},
    {"welder", {"ind_welder", {}}},
    {"hammer", {"ind_hammer", {}}},
}};

class Drag : public Component {
 public:
  PW_COMPONENT(Drag)
  static void Bind(ClassBuilder<Drag>&) {}

  void Awake() override;
  void OnPointerDown() override;
  void OnDrag() override;
  void OnPointerUp() override;
  // A drag, live while the component is there; a repair tool's goal is the work area `rct2`.
  void OfferTouch(TouchOffers& offers) const override;

  // The tool's world x and y at the last press of any drag component; a release puts the tool
  // back there. One value for all drag components of a world (so only one tool can be held, and
  // a new world or test starts from (0, 0)).
  static Vec3 setPosOnUP(World& world);

  // World space: the tool's position minus the pointer's at the press.
  Vec3 offset;

  // The tool has arrived on the work area (raised once, in the drag step that brought it there).
  Event arrived{*this};

  // Raised at the end of the press, of each drag step and of the release. Nothing in the game
  // listens; they are here for other code.
  Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

 private:
  const RepairTool* Tool() const;
  static Vec3 PointerWorld(World& world);
};

}  // namespace pw
