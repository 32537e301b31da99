// The player in the garage: it looks at the bicycles for a moment, rides the newest one across,
// watches it come back, and holds the home button until the menu opens. An empty garage it only
// looks at.

#include <string_view>

#include "players/autoplay.h"
#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/world.h"
#include "shell/garage.h"

namespace pw::app {

namespace {

constexpr double kGarageLook = 1;   // at the bicycles, before the ride
constexpr double kGarageRide = 3.5; // a ride across and back takes under 3 s
constexpr double kGarageHold = 2;   // the home button takes a one-second hold; longer, it did not take

class GarageMove : public AutoplayMove {
 public:
  bool Act(World& world, Finger& finger) override {
    const bool here = world.scenes().SceneName() == kGarageScene;
    if (here && !inside_) {
      since_ = world.Time();
      rode_ = false;
    }
    inside_ = here;
    if (!here) return false;
    const double seconds = world.Time() - since_;
    if (seconds < kGarageLook) return true;
    if (!rode_) {
      rode_ = true;
      if (TapIfLive(finger, "bike1")) return true;
      since_ -= kGarageRide;  // no bicycle to ride: home at once
      return true;
    }
    if (seconds < kGarageLook + kGarageRide) return true;
    if (finger.Holding()) {
      // A hold that has not taken us home (its finger was lifted while another played) is let go
      // and made again.
      if (world.Time() - held_at_ > kGarageHold) finger.Lift();
      return true;
    }
    if (finger.Busy()) return true;
    SceneObject* home = world.objects().Find("home_hold");
    auto* shape = home ? home->Get<BoxShape2D>() : nullptr;
    if (!shape) return true;
    const Vec3 middle = shape->WorldBox().center;
    if (world.GetSystem<PointerInput>().HitTest(middle) == shape) {
      finger.Hold(middle);
      held_at_ = world.Time();
    }
    return true;
  }

 private:
  bool inside_ = false;
  bool rode_ = false;
  double since_ = 0;
  double held_at_ = 0;
};

}  // namespace

std::unique_ptr<AutoplayMove> MakeGarageMove() { return std::make_unique<GarageMove>(); }

}  // namespace pw::app
