#pragma once
// One bicycle standing in the garage (made by the garage's controller from the bicycle the child
// built): a tap rides it across the garage with its bell, out at the right and in again from the
// left to its own place; its wheels turn as it goes. While it rides its button takes no taps. A
// bicycle that has just been made rolls in from the right instead, and the garage celebrates.

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/task.h"

namespace pw {

class GarageBike : public Component {
 public:
  PW_COMPONENT(GarageBike)
  static void Bind(ClassBuilder<GarageBike>& c) {
    c.Handler("ride", &GarageBike::ride).Sequence("Ride", &GarageBike::Ride).Sequence("RollIn", &GarageBike::RollIn);
  }

  void Start() override;
  // Turns the wheels by the way the bicycle went since the last frame.
  void Update() override;
  void ride();
  Task Ride();
  // From beyond the right edge into its place, then the celebration.
  Task RollIn();
  void RollInNow();

  Vec3 place;                      // where it stands (world)
  std::vector<ObjectRef> wheels;   // turned as it rolls
  float wheel_radius = 0.83f;      // world units

  // Scene units a second, and where a ride leaves the view and comes back into it.
  static constexpr float kSpeed = 6.5f;
  static constexpr float kOut = 7.5f;
  // Added to its parts' sorting orders while it rides: it passes in front of the bicycles of its
  // row and still behind the row in front (the garage's rows lie ten orders apart, a bicycle's
  // parts five).
  static constexpr int kRidingOrder = 5;

 private:
  void Riding(bool riding);  // takes no taps and passes in front, or back in its place
  Task Roll(float to_x);  // rolls along x to `to_x` at kSpeed
  float last_x_ = 0;
};

}  // namespace pw
