// The player's tap: a tap button the game lists as live (touch_target.h), as a child sees it.
// Among live buttons the player takes the game's way forward first (the target's mark, from the
// class tables: replay over home on the end screen); it never presses a button that leaves the
// game or asks the grown-ups' gate, and leaves a way aside shut (the garage's door): its rounds
// go the factory's way.

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "players/autoplay.h"
#include "platform/tap_button.h"
#include "platform/world.h"

namespace pw::app {

namespace {

// A child who has just tapped a button waits to see what it does before tapping it again.
constexpr double kSameButtonWait = 1.5;  // seconds

class TapMove : public AutoplayMove {
 public:
  bool Act(World& world, Finger& finger) override {
    const TouchTarget* best = nullptr;
    int best_rank = 1000;
    // Only the tap buttons are asked.
    const std::vector<TouchTarget> buttons =
        finger.SeesEach([](const SceneObject& o) { return o.Get<TapButton>() != nullptr; });
    for (const TouchTarget& t : buttons) {
      // A button coming in from the side is tapped once it is wholly on the screen.
      if (t.leaves || t.aside || !t.Whole()) continue;
      // Where several buttons are live at once, the way forward comes first.
      const int rank = t.forward ? 0 : 1;
      // The first live button of the best rank wins.
      if (best && rank >= best_rank) continue;
      if (RecentlyTapped(t.object->Id(), world.Time())) continue;
      best = &t;
      best_rank = rank;
    }
    if (!best) return false;
    finger.Tap(best->middle);
    tapped_.push_back({best->object->Id(), world.Time()});
    return true;
  }

 private:
  struct Tapped {
    ObjectId button;
    double at;
  };
  bool RecentlyTapped(ObjectId button, double now) {
    std::erase_if(tapped_, [now](const Tapped& t) { return now >= t.at + kSameButtonWait; });
    return std::any_of(tapped_.begin(), tapped_.end(), [button](const Tapped& t) { return t.button == button; });
  }
  std::vector<Tapped> tapped_;  // the buttons tapped in the last kSameButtonWait seconds
};

}  // namespace

std::unique_ptr<AutoplayMove> MakeTapMove() { return std::make_unique<TapMove>(); }

}  // namespace pw::app
