// The player and the ads: when a full-screen ad covers the game, it taps the close (or skip) mark,
// as a child does, once the panel has been up for a moment.

#include "adnet/ad_panel.h"
#include "players/autoplay.h"
#include "platform/world.h"

namespace pw::app {

namespace {

constexpr double kLookSeconds = 0.4;  // a child looks at the ad before finding the X

class AdCloseMove : public AutoplayMove {
 public:
  bool Act(World& world, Finger& finger) override {
    auto& panels = world.GetSystem<AdPanels>();
    if (!panels.IsOpen()) return false;
    if (panels.Elapsed() < kLookSeconds) return true;  // the panel covers everything else
    // The panel covers the game: what is listed now is the panel's own close.
    const std::vector<TouchTarget>& seen = finger.Sees();
    if (seen.empty()) return true;
    finger.Tap(seen.front().middle);
    return true;
  }
};

}  // namespace

std::unique_ptr<AutoplayMove> MakeAdCloseMove() { return std::make_unique<AdCloseMove>(); }

}  // namespace pw::app
