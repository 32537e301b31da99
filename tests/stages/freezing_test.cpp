// Freezing played on the real scene file through taps on `push` only; the checks read the
// timeline (sounds, particles, taps, the ad request, the scene load request), the frost's alpha
// steps and where things stand at game times.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/sprite.h"
#include "stages/freezing.h"
#include "support/stage_fixture.h"

namespace pw {
namespace {

using testing::kFrame;
using testing::kSlack;

namespace steps = freezing_steps;

// When the n-th part (from 0) stands in its place: the rides follow one another.
constexpr double Arrives(size_t n) { return steps::kRideStart + steps::kRideTime * static_cast<double>(n + 1); }
constexpr double kFreezeReady = Arrives(steps::kPlaces.size() - 1);  // `push` takes its one tap

class Freezing : public testing::StageFixture {
 protected:
  // Scene 7 is loaded here; the finished stage asks for scene 8.
  Freezing() : StageFixture(7) {}
  freezing& Stage() { return *Obj("freezing").Get<freezing>(); }
};

TEST_F(Freezing, ThePartsRideInOneByOneAndOnlyThenTheButtonSprings) {
  ASSERT_EQ(refusal, "");
  testing::StageEvents ev(world);
  bool sequences_before_ad = true;
  ads.on_call = [&] {
    sequences_before_ad = world.scheduler().IsSequenceRunning(Stage(), "script") || world.scheduler().IsSequenceRunning(Stage(), "machine_loop");
  };
  std::vector<float> xs;
  for (size_t n = 0; n < steps::kPlaces.size(); ++n) {
    const steps::Place& p = steps::kPlaces[n];
    const std::string piece(p.piece);
    SCOPED_TRACE(piece);
    Until(Arrives(n) - 2 * kFrame);
    EXPECT_GT(std::fabs(Obj(piece).LocalPosition().x - p.x), 1e-3f) << "still on its way";
    for (size_t later = n + 1; later < steps::kPlaces.size(); ++later)
      EXPECT_GT(std::fabs(Obj(std::string(steps::kPlaces[later].piece)).LocalPosition().x - steps::kPlaces[later].x), 1e-3f)
          << "one at a time: " << steps::kPlaces[later].piece << " is not there yet";
    Until(Arrives(n) + kSlack);
    EXPECT_NEAR(Obj(piece).LocalPosition().x, p.x, 1e-4);
    EXPECT_NEAR(Obj(piece).LocalPosition().y, p.y, 1e-4);
    EXPECT_LT(std::fabs(Obj(piece).Position().x), Camera::kMaxHalfWidth) << "in view";
    if (!xs.empty()) {
      EXPECT_LT(p.x, xs.back()) << "each stands left of the one before";
    }
    xs.push_back(p.x);
    if (Arrives(n) < kFreezeReady) {
      Tap("push");  // not live yet: nothing
      EXPECT_FALSE(Button("push").enabled);
    }
  }
  EXPECT_TRUE(Button("push").enabled);
  EXPECT_EQ(Tweens().Count(Obj("push"), kit::TweenKind::Scale), 1) << "the spring of the button";
  EXPECT_TRUE(ev.Times("tap push", "push").empty());
  EXPECT_TRUE(ev.Times("Steam", "play").empty());
  EXPECT_EQ(ads.calls.size(), 1u);
  EXPECT_FALSE(sequences_before_ad) << "the ad is asked for before the intro starts";
  const auto hum = ev.Times("machine_s", "play");
  ASSERT_EQ(hum.size(), 1u);
  EXPECT_NEAR(hum[0], steps::kRideStart, kSlack) << "the hum starts with the first ride";
  const auto quiet = ev.Times("machine_s", "stop");
  ASSERT_EQ(quiet.size(), 1u);
  EXPECT_NEAR(quiet[0], kFreezeReady, kSlack);
  EXPECT_LT(Alpha("box_freeze"), steps::kFrozen) << "the box is clear: the tap will cool it";
}

TEST_F(Freezing, OneTapCoolsInNineStepsThenLoadsAssembly) {
  ASSERT_EQ(refusal, "");
  Until(kFreezeReady);
  testing::StageEvents ev(world);
  const float start_alpha = Alpha("box_freeze");
  const float start_frost = Alpha("freeze_layer");
  const double tap = TapWhenReady("push");
  EXPECT_FALSE(Button("push").enabled);
  EXPECT_EQ(Tweens().PausedCount(Obj("push")), 1) << "the spring stands still";
  const auto steam = ev.Times("Steam", "play");
  ASSERT_EQ(steam.size(), 1u);
  EXPECT_NEAR(steam[0], tap, 1e-9);

  // Each step of the frost comes when the one before has had its wait, and the alpha only climbs.
  float before = start_alpha;
  double at = steps::kCoolStart;
  bool needle_checked = false;
  for (const steps::CoolStep& step : steps::kCooling) {
    SCOPED_TRACE("step to alpha " + std::to_string(step.alpha));
    EXPECT_GT(step.alpha, before) << "the frost only thickens";
    Until(tap + at - 2 * kFrame);
    EXPECT_NEAR(Alpha("box_freeze"), before, 1e-6);
    Until(tap + at + kSlack);
    for (const char* sprite : {"box_freeze", "freeze_layer"}) {
      const Color c = Obj(sprite).Get<SpriteRenderer>()->color;
      EXPECT_NEAR(c.a, step.alpha, 1e-6) << sprite;
      EXPECT_EQ(c.r + c.g + c.b, 3) << sprite << " is white";
    }
    Tap("push");  // the button is off: a tap changes nothing
    before = step.alpha;
    at += step.wait;
    const double needle_done = steps::kCoolStart + steps::kNeedleTime;
    if (!needle_checked && at > needle_done) {
      // The needle reaches the top of its track, turned to its end angle, and stays there.
      needle_checked = true;
      Until(tap + needle_done + kSlack);
      const Vec3 end = world.scenes().FindPath("needle_path")->back();
      EXPECT_NEAR(Obj("needle").Position().x, end.x, 1e-3);
      EXPECT_NEAR(Obj("needle").Position().y, end.y, 1e-3);
      EXPECT_NEAR(AngleZ("needle"), steps::kNeedleAngle, 0.05);
    }
  }
  EXPECT_TRUE(needle_checked);
  EXPECT_FLOAT_EQ(before, 1) << "the frost ends full";
  EXPECT_GT(start_frost, 0) << "the frost was faintly there before";
  // The steam stops and the stage celebrates when the last step has had its wait.
  Until(tap + at + kSlack);
  const auto steam_off = ev.Times("Steam", "stop", tap);
  ASSERT_EQ(steam_off.size(), 1u);
  EXPECT_NEAR(steam_off[0] - tap, at, kSlack);
  const auto party = ev.Times("taskparticles", "play", tap);
  ASSERT_EQ(party.size(), 1u);
  EXPECT_NEAR(party[0] - tap, at, kSlack);
  EXPECT_EQ(ev.Times("task_s", "play", tap).size(), 1u);
  // Assembly is asked for once, some seconds after the celebration began (and not before).
  Until(party[0] + 2 * kFrame);
  EXPECT_TRUE(loads.empty()) << "the celebration is seen first";
  Until(tap + 20);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].index, 8);
  EXPECT_GT(loads[0].t, party[0] + 1);
  EXPECT_EQ(ev.Times("tap push", "push").size(), 1u) << "the child taps exactly once";
  EXPECT_EQ(ev.Times("Steam", "play").size(), 1u);
  ExpectNoScriptStops();
  RecordProperty("stage_seconds", std::to_string(loads[0].t));
}

TEST_F(Freezing, AFreezerAlreadyFrozenOnlyStopsTheButton) {
  ASSERT_EQ(refusal, "");
  Until(kFreezeReady + kSlack);
  ASSERT_TRUE(Button("push").enabled);
  const float frost = Alpha("freeze_layer");
  for (float alpha : {steps::kFrozen, 1.0f}) {
    SCOPED_TRACE("box alpha " + std::to_string(alpha));
    Obj("box_freeze").Get<SpriteRenderer>()->color.a = alpha;
    Button("push").enabled = true;  // as it was for the first row
    testing::StageEvents ev(world);
    const double tap = Tap("push");
    EXPECT_FALSE(Button("push").enabled);
    EXPECT_EQ(Tweens().PausedCount(Obj("push")), 1);
    Until(tap + 12);
    EXPECT_TRUE(ev.Times("Steam", "play").empty());
    EXPECT_EQ(Alpha("freeze_layer"), frost) << "the frost is as it was";
    EXPECT_TRUE(loads.empty());
  }
}

}  // namespace
}  // namespace pw
