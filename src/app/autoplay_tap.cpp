// The player's tap: the live tap button, as a child sees it. A button is live when it is enabled
// and not held, its object is active and visible (not scaled away, its sprite shown and not
// transparent), and nothing lies in front of its middle. Among live buttons the player takes the
// game's way forward first; it never quits, opens the privacy page or the store, and takes replay
// over home on the end screen.

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "app/autoplay.h"
#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"

namespace pw::app {

namespace {

constexpr std::array<std::string_view, 3> kNever = {"OnClickQuitButton", "OnClickPrivayButton", "rate"};
// Where several buttons are live at once, the way forward comes first.
constexpr std::array<std::string_view, 4> kPreferred = {"OnClickContinueButton", "play", "replay", "next"};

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
    for (SceneObject* o : world.AllObjects()) {
      if (!o->ActiveInHierarchy() || o->PendingRemoval()) continue;
      auto* button = o->Get<TapButton>();
      auto* shape = o->Get<BoxShape2D>();
      if (!button || !shape || !button->enabled || button->Held() || !Visible(*o)) continue;
      if (std::find(kNever.begin(), kNever.end(), button->handler) != kNever.end()) continue;
      Vec3 middle = shape->WorldBox().center;
      if (input.HitTest(middle) != shape) continue;  // something lies in front of it
      if (o->Id() == last_ && world.Time() < last_time_ + kSameButtonWait) continue;
      auto pref = std::find(kPreferred.begin(), kPreferred.end(), button->handler);
      int rank = static_cast<int>(pref - kPreferred.begin());
      if (!best || rank < best_rank) {
        best = button;
        best_rank = rank;
      }
    }
    if (!best) return false;
    finger.Tap(best->object().Get<BoxShape2D>()->WorldBox().center);
    last_ = best->object().Id();
    last_time_ = world.Time();
    return true;
  }

 private:
  ObjectId last_;
  double last_time_ = -1e9;
};

}  // namespace

std::unique_ptr<AutoplayMove> MakeTapMove() { return std::make_unique<TapMove>(); }

}  // namespace pw::app
