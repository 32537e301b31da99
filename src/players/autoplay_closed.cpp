// The player and the rest scene: once the day's play is used up, the factory is closed and the
// player's day is over. It looks at the calm picture for a moment, then stops, as a child puts the
// tablet down; it never asks the gate of the grown-ups' button.

#include "players/autoplay.h"
#include "platform/world.h"
#include "shell/play_clock.h"

namespace pw::app {

namespace {

constexpr int kDayOverFrames = 90;

class ClosedMove : public AutoplayMove {
 public:
  explicit ClosedMove(Rounds& rounds) : rounds_(rounds) {}
  bool Act(World& world, Finger&) override {
    if (world.scenes().SceneName() != kClosedScene) {
      looked_ = 0;
      return false;
    }
    if (++looked_ >= kDayOverFrames) rounds_.done = true;
    return true;
  }

 private:
  Rounds& rounds_;
  int looked_ = 0;
};

}  // namespace

std::unique_ptr<AutoplayMove> MakeClosedMove(Rounds& rounds) { return std::make_unique<ClosedMove>(rounds); }

}  // namespace pw::app
