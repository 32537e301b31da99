// The player's tap: the live tap button, as a child sees it. A button is live when it is enabled
// and not held, its object is active and visible (not scaled away, its sprite shown and not
// transparent), and nothing lies in front of its middle. Among live buttons the player takes the
// game's way forward first; it never quits, asks for the privacy page, the store or more games, and takes replay
// over home on the end screen. It leaves the garage door shut: its rounds go the factory's way.

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "players/autoplay.h"
#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "platform/world.h"

namespace pw::app {

namespace {

// Where several buttons are live at once, the way forward comes first.
constexpr std::array<std::string_view, 4> kPreferred = {"OnClickAcceptButton", "play", "replay", "next"};

bool Visible(const SceneObject& o) {
  const Mat4& m = o.WorldMatrix();
  float area = std::fabs(m.m[0] * m.m[5] - m.m[1] * m.m[4]);
  if (area < 1e-4f) return false;
  if (const auto* sprite = o.Get<SpriteRenderer>()) return sprite->shown && sprite->color.a > 0.05f;
  return true;
}

// A child who has just tapped a button waits to see what it does before tapping it again.
constexpr double kSameButtonWait = 1.5;  // seconds

class TapMove : public AutoplayMove {
 public:
  bool Act(World& world, Finger& finger) override {
    auto& input = world.GetSystem<PointerInput>();
    TapButton* best = nullptr;
    int best_rank = 1000;
    world.ForEachObject([&](SceneObject& o) {
      if (!o.ActiveInHierarchy() || o.PendingRemoval()) return;
      auto* button = o.Get<TapButton>();
      if (!button) return;
      auto* shape = o.Get<BoxShape2D>();
      if (!shape || !button->enabled || button->Held() || !Visible(o)) return;
      if (std::find(kButtonsNeverTapped.begin(), kButtonsNeverTapped.end(), button->handler) != kButtonsNeverTapped.end()) return;
      if (button->handler == "garage") return;
      auto pref = std::find(kPreferred.begin(), kPreferred.end(), button->handler);
      int rank = static_cast<int>(pref - kPreferred.begin());
      // The first live button of the best rank wins: one that could not beat the one found is
      // not looked at further (the hit test walks every object).
      if (best && rank >= best_rank) return;
      if (RecentlyTapped(o.Id(), world.Time())) return;
      Vec3 middle = shape->WorldBox().center;
      if (input.HitTest(middle) != shape) return;  // something lies in front of it
      best = button;
      best_rank = rank;
    });
    if (!best) return false;
    finger.Tap(best->object().Get<BoxShape2D>()->WorldBox().center);
    tapped_.push_back({best->object().Id(), world.Time()});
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
