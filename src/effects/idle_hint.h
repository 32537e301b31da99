#pragma once
// A hand that shows the child what to do when nothing has happened for a while: once no finger
// has been down for `after` seconds, it appears over the first of its `targets` that can be used
// now (one whose press answers now, touch_target.h, shown on the screen) and bobs there;
// for a tool with `drag_to` given it moves from the tool over to that place again and again, as a
// finger would drag it. A finger down hides it and starts the wait again.
//
// The hand is its own object (its sprite); it is hidden with scale 0 and shown with scale 1.

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace pw {

class IdleHint : public Component {
 public:
  PW_COMPONENT(IdleHint)
  static void Bind(ClassBuilder<IdleHint>& c) {
    c.Field("targets", &IdleHint::targets)
        .Field("drag_to", &IdleHint::drag_to)
        .Field("after", &IdleHint::after)
        .Field("offset", &IdleHint::offset);
  }

  void Update() override;
  // While the hand shows, a hint on the target it shows.
  void OfferHint(TouchOffers& offers) const override;

  std::vector<ObjectRef> targets;
  ObjectRef drag_to;  // empty: the hand bobs over the target
  float after = 2;    // seconds of nothing happening before the hand shows
  Vec3 offset{0, -0.38f, 0};  // the hand from the target's middle: its fingertip on it

 private:
  SceneObject* FirstUsable() const;
  double idle_since_ = 0;
  bool started_ = false;
};

}  // namespace pw
