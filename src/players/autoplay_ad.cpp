// The player and the ads: when a full-screen ad covers the game, it taps the close (or skip) mark,
// as a child does, once the panel has been up for a moment.

#include "adnet/ad_panel.h"
#include "players/autoplay.h"
#include "platform/box_shape.h"
#include "platform/input.h"

namespace pw::app {

namespace {

constexpr double kLookSeconds = 0.4;  // a child looks at the ad before finding the X

class AdCloseMove : public AutoplayMove {
 public:
  bool Act(World& world, Finger& finger) override {
    auto& panels = world.GetSystem<AdPanels>();
    if (!panels.IsOpen()) return false;
    if (panels.Elapsed() < kLookSeconds) return true;  // the panel covers everything else
    SceneObject* close = world.Find("ad_close");
    if (!close) return true;
    auto* shape = close->Get<BoxShape2D>();
    if (!shape || world.GetSystem<PointerInput>().HitTest(shape->WorldBox().center) != shape) return true;
    finger.Tap(shape->WorldBox().center);
    return true;
  }
};

}  // namespace

std::unique_ptr<AutoplayMove> MakeAdCloseMove() { return std::make_unique<AdCloseMove>(); }

}  // namespace pw::app
