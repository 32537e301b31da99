#pragma once
// Drags its object up and down with the pointer: the object follows the pointer's height only,
// keeping the world x it had at the press, and jumps back to where it was pressed at the release.
// The paint gun adds it to `gun` once the gun has flown in, and removes it when a colour is done.
//
// The pointer's place is taken as the main camera would convert the screen point (0, pointer
// height): the screen's left edge at the pointer's height. Only its height matters, since the
// press keeps the offset from it to the object and the drag adds the same offset back.
//
// The component needs a 2D box on its object; added to an object without one, it brings one.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/notification.h"

namespace pw {

class Drag1 : public Component {
 public:
  PW_COMPONENT(Drag1)
  static void Bind(ClassBuilder<Drag1>&) {}

  // Brings a 2D box to an object that has none.
  void Awake() override;
  void OnPointerDown() override;
  void OnDrag() override;
  void OnPointerUp() override;
  // A drag up and down; no goal of its own to see.
  void OfferTouch(TouchOffers& offers) const override;

  // Object world position minus the converted pointer point, at the press.
  Vec3 offset;
  // The world x and y of the object at the last press, shared by every Drag1 of a world (z is
  // always 0); it lives with the world, so nothing of one game or test reaches the next.
  static Vec3 setPosOnUP(World& world);

  // Raised at the end of the press, every drag step and the release. Nothing in the game listens.
  Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

 private:
  Vec3 PointerPoint() const;
};

}  // namespace pw
