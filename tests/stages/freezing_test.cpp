// Freezing played on the real scene file through taps on `push` only; the checks read the
// timeline (sounds, particles, taps, the ad request, the scene load request), the frost's alpha
// steps and where things stand at game times.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/sprite.h"
#include "stages/freezing.h"
#include "support/stage_fixture.h"

namespace pw {
namespace {

using testing::kFrame;
using testing::kSlack;

constexpr double kFreezeReady = 10.5;  // `push` takes its one tap

class Freezing : public testing::StageFixture {
 protected:
  Freezing() : StageFixture(7) {}
  freezing& Stage() { return *Obj("freezing").Get<freezing>(); }
};

// Where each part stands in the freezer, and when it gets there.
struct PlaceRow {
  const char* piece;
  float x, y;
  double arrives;
};
constexpr PlaceRow kPlaces[] = {{"b1", 3.93f, -1.75f, 2.5},
                                {"b2", 1.97f, -1.75f, 4.5},
                                {"b3", 0.069f, -1.73f, 6.5},
                                {"b4", -1.8f, -1.74f, 8.5},
                                {"b5", -3.65f, -1.73f, 10.5}};

TEST_F(Freezing, ThePartsRideInOneByOneAndOnlyThenTheButtonSprings) {
  ASSERT_EQ(refusal, "");
  testing::StageEvents ev(world);
  bool sequences_before_ad = true;
  ads.on_call = [&] {
    sequences_before_ad = world.scheduler().IsSequenceRunning(Stage(), "script") || world.scheduler().IsSequenceRunning(Stage(), "machine_loop");
  };
  for (const PlaceRow& p : kPlaces) {
    SCOPED_TRACE(p.piece);
    Until(p.arrives - 2 * kFrame);
    EXPECT_GT(std::fabs(Obj(p.piece).LocalPosition().x - p.x), 1e-3f) << "still on its way";
    Until(p.arrives + kSlack);
    EXPECT_NEAR(Obj(p.piece).LocalPosition().x, p.x, 1e-4);
    EXPECT_NEAR(Obj(p.piece).LocalPosition().y, p.y, 1e-4);
    if (p.arrives < kFreezeReady) {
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
  EXPECT_NEAR(hum[0], 0.5, kSlack);
  const auto quiet = ev.Times("machine_s", "stop");
  ASSERT_EQ(quiet.size(), 1u);
  EXPECT_NEAR(quiet[0], kFreezeReady, kSlack);
  EXPECT_LT(Alpha("box_freeze"), 0.9f);
}

// The cooling: the alpha of both sprites from each time after the tap on.
struct CoolRow {
  double t;
  float alpha;
};
constexpr CoolRow kCooling[] = {{0.5, 0.1f}, {1.2, 0.2f}, {2.2, 0.3f}, {3.0, 0.4f}, {3.9, 0.5f},
                                {4.9, 0.6f}, {5.8, 0.7f}, {6.6, 0.8f}, {7.6, 1.0f}};

TEST_F(Freezing, OneTapCoolsInNineStepsThenLoadsAssembly) {
  ASSERT_EQ(refusal, "");
  Until(kFreezeReady);
  testing::StageEvents ev(world);
  const float start_alpha = Alpha("box_freeze");
  const double tap = TapWhenReady("push");
  EXPECT_FALSE(Button("push").enabled);
  EXPECT_EQ(Tweens().PausedCount(Obj("push")), 1) << "the spring stands still";
  const auto steam = ev.Times("Steam", "play");
  ASSERT_EQ(steam.size(), 1u);
  EXPECT_NEAR(steam[0], tap, 1e-9);

  float before = start_alpha;
  for (const CoolRow& step : kCooling) {
    SCOPED_TRACE("step to alpha " + std::to_string(step.alpha));
    Until(tap + step.t - 2 * kFrame);
    EXPECT_NEAR(Alpha("box_freeze"), before, 1e-6);
    Until(tap + step.t + kSlack);
    for (const char* sprite : {"box_freeze", "freeze_layer"}) {
      const Color c = Obj(sprite).Get<SpriteRenderer>()->color;
      EXPECT_NEAR(c.a, step.alpha, 1e-6) << sprite;
      EXPECT_EQ(c.r + c.g + c.b, 3) << sprite << " is white";
    }
    if (step.t < 7) Tap("push");  // the button is off: a tap changes nothing
    before = step.alpha;
    if (step.alpha == 0.8f) {
      // The needle reaches the top of its track, turned to 114 degrees, at 7.5 s.
      Until(tap + 7.5 + kSlack);
      const Vec3 end = world.scenes().FindPath("needle_path")->back();
      EXPECT_NEAR(Obj("needle").Position().x, end.x, 1e-3);
      EXPECT_NEAR(Obj("needle").Position().y, end.y, 1e-3);
      EXPECT_NEAR(AngleZ("needle"), 114, 0.05);
    }
  }
  Until(tap + 8.6 + kSlack);
  const auto steam_off = ev.Times("Steam", "stop", tap);
  ASSERT_EQ(steam_off.size(), 1u);
  EXPECT_NEAR(steam_off[0] - tap, 8.6, kSlack);
  const auto party = ev.Times("taskparticles", "play", tap);
  ASSERT_EQ(party.size(), 1u);
  EXPECT_NEAR(party[0] - tap, 8.6, kSlack);
  EXPECT_EQ(ev.Times("task_s", "play", tap).size(), 1u);
  Until(tap + 11.1 - 2 * kFrame);
  EXPECT_TRUE(loads.empty());
  Until(tap + 11.5);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].index, 8);
  EXPECT_NEAR(loads[0].t - tap, 11.1, kSlack);
  EXPECT_EQ(ev.Times("tap push", "push").size(), 1u) << "the child taps exactly once";
  EXPECT_EQ(ev.Times("Steam", "play").size(), 1u);
  ExpectNoScriptStops();
  RecordProperty("stage_seconds", std::to_string(loads[0].t));
}

TEST_F(Freezing, AFreezerAlreadyFrozenOnlyStopsTheButton) {
  ASSERT_EQ(refusal, "");
  Until(kFreezeReady + kSlack);
  ASSERT_TRUE(Button("push").enabled);
  for (float alpha : {0.9f, 1.0f}) {
    SCOPED_TRACE("box alpha " + std::to_string(alpha));
    Obj("box_freeze").Get<SpriteRenderer>()->color.a = alpha;
    Button("push").enabled = true;  // as it was for the first row
    testing::StageEvents ev(world);
    const double tap = Tap("push");
    EXPECT_FALSE(Button("push").enabled);
    EXPECT_EQ(Tweens().PausedCount(Obj("push")), 1);
    Until(tap + 12);
    EXPECT_TRUE(ev.Times("Steam", "play").empty());
    EXPECT_NEAR(Alpha("freeze_layer"), 0.05f, 1e-6) << "the frost is as it was";
    EXPECT_TRUE(loads.empty());
  }
}

}  // namespace
}  // namespace pw
