// Melting played on the real scene file through taps on `push` and `wheel` only; the checks read
// the timeline (sounds, particles, taps, the ad request, the scene load request) and where things
// stand at game times.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sprite_animator.h"
#include "stages/melting.h"
#include "support/stage_fixture.h"

namespace pw {
namespace {

using testing::kFrame;
using testing::kSlack;

constexpr double kMeltReady = 2.1;  // `push` takes its first tap

class Melting : public testing::StageFixture {
 protected:
  Melting() : StageFixture(5) {
    if (!refusal.empty()) return;
    // The needle's rest is where the scene puts it; the first plate waits on the belt.
    needle_rest = Obj("needle").LocalPosition();
    needle_rest_angle = AngleZ("needle");
    first_plate_start = Obj("m3").LocalPosition();
  }
  melting& Stage() { return *Obj("melting").Get<melting>(); }
  // The furnace mouth is where the intro leaves the first plate; every later plate comes there.
  void NoteFurnace() {
    Until(std::max(world.Time(), kMeltReady + kSlack));
    furnace = Obj("m3").LocalPosition();
  }
  bool AtFurnace(std::string_view plate) {
    const Vec3 p = Obj(plate).LocalPosition();
    return std::fabs(p.x - furnace.x) < 1e-4f && std::fabs(p.y - furnace.y) < 1e-4f;
  }
  Vec3 needle_rest, first_plate_start, furnace;
  float needle_rest_angle = 0;
  // The last point of the needle's track, where a melt leaves it.
  Vec3 TrackEnd() { return world.scenes().FindPath("needle_path")->back(); }
  // Plays the intro and the first `melts` melt cycles, tapping as soon as `push` is ready.
  void Melts(int melts) {
    Until(kMeltReady);
    NoteFurnace();
    for (int n = 0; n < melts; ++n) {
      TapWhenReady("push");
      Until(world.Time() + 10.95);
    }
  }
};

TEST_F(Melting, AsksForTheAdFirstThenBringsThePlateAndWaitsForTheButton) {
  ASSERT_EQ(refusal, "");
  testing::StageEvents ev(world);
  bool sequences_before_ad = true;
  ads.on_call = [&] {
    sequences_before_ad = world.scheduler().IsSequenceRunning(Stage(), "script") || world.scheduler().IsSequenceRunning(Stage(), "machine_loop");
  };
  Until(1.0);
  Tap("push");  // too early: nothing
  Until(kMeltReady - 2 * kFrame);
  EXPECT_FALSE(Button("push").enabled);
  EXPECT_FALSE(Shown("ind_push"));
  EXPECT_FALSE(Button("wheel").enabled);
  Until(kMeltReady + kSlack);
  EXPECT_TRUE(Button("push").enabled);
  EXPECT_TRUE(Shown("ind_push"));
  EXPECT_EQ(Stage().Count(), 0) << "the early tap was not a press";
  EXPECT_TRUE(ev.Times("tap push", "push").empty());
  NoteFurnace();
  EXPECT_GT(std::fabs(furnace.x - first_plate_start.x), 1) << "the first plate came in along the belt";
  EXPECT_NEAR(furnace.y, first_plate_start.y, 1e-4);
  for (const char* waiting : {"m4", "m5", "m6"}) EXPECT_FALSE(AtFurnace(waiting)) << waiting;
  EXPECT_EQ(Tweens().Count(Obj("push"), kit::TweenKind::Scale), 1) << "the arrow effect breathes";

  ASSERT_EQ(ads.calls.size(), 1u);
  EXPECT_EQ(ads.calls[0].what, "CallHeron");
  EXPECT_FALSE(sequences_before_ad) << "the ad is asked for before the intro starts";

  // The belt runs from the start, its sound from 0.1 s; both stop when the plate is in.
  const auto hum = ev.Times("machine_s", "play");
  ASSERT_EQ(hum.size(), 1u);
  EXPECT_NEAR(hum[0], 0.1, kSlack);
  const auto quiet = ev.Times("machine_s", "stop");
  ASSERT_EQ(quiet.size(), 1u);
  EXPECT_NEAR(quiet[0], kMeltReady, kSlack);
  const float bar = Obj("bar1").LocalScale().x;
  Until(kMeltReady + 1);
  EXPECT_EQ(Obj("bar1").LocalScale().x, bar) << "the belt stood still after the intro";
}

// What each melt brings in afterwards (none after the fourth: the wheel is offered).
struct MeltRow {
  int melt;
  const char* next;
};
constexpr MeltRow kMelts[] = {{1, "m4"}, {2, "m5"}, {3, "m6"}, {4, nullptr}};

TEST_F(Melting, EachMeltFollowsItsTimeline) {
  ASSERT_EQ(refusal, "");
  testing::StageEvents ev(world);
  Until(kMeltReady);
  NoteFurnace();
  SceneObject& machine = Obj("machine");
  auto& thermo = *Obj("thermo").Get<SpriteAnimator>();
  for (const MeltRow& row : kMelts) {
    SCOPED_TRACE("melt " + std::to_string(row.melt));
    const double tap = TapWhenReady("push");
    EXPECT_EQ(Stage().Count(), row.melt);
    EXPECT_FALSE(Button("push").enabled);
    EXPECT_FALSE(Shown("ind_push"));
    EXPECT_EQ(Tweens().PausedCount(Obj("push")), 1) << "the arrow effect stands still";

    // A second tap while the furnace works changes nothing.
    Until(tap + 0.5);
    Tap("push");
    EXPECT_EQ(Stage().Count(), row.melt);

    // The flames light at 0.1 s; from 0.8 s the furnace shakes, the needle climbs and the dial glows.
    for (const char* flame : {"fire1", "fire2", "fire3", "fire_s"}) {
      const auto on = ev.Times(flame, "play", tap);
      ASSERT_EQ(on.size(), 1u) << flame;
      EXPECT_NEAR(on[0] - tap, 0.1, kSlack) << flame;
    }
    Until(tap + 0.8 + kSlack);
    EXPECT_EQ(Tweens().Count(machine, kit::TweenKind::ShakeScale), 1) << "one shake, started by the first melt";
    EXPECT_EQ(Tweens().PausedCount(machine), 0) << "shaking";
    EXPECT_TRUE(thermo.Playing());

    // At 7.8 s the needle stands at the top of its track, turned to 114 degrees, the dial at its
    // last frame; at 7.9 s all is put back.
    Until(tap + 7.8 + kSlack);
    const Vec3 top = Obj("needle").Position();
    EXPECT_NEAR(top.x, TrackEnd().x, 1e-3);
    EXPECT_NEAR(top.y, TrackEnd().y, 1e-3);
    EXPECT_NEAR(AngleZ("needle"), 114, 0.05);
    EXPECT_EQ(thermo.FrameIndex(), static_cast<int>(thermo.FindClip("heat")->frames.size()) - 1);
    EXPECT_TRUE(ev.Times("ok_s", "play", tap).empty());
    Until(tap + 7.9 + kSlack);
    const auto done = ev.Times("ok_s", "play", tap);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0] - tap, 7.9, kSlack);
    EXPECT_NEAR(Obj("needle").LocalPosition().x, needle_rest.x, 1e-5) << "back where the scene put it";
    EXPECT_NEAR(Obj("needle").LocalPosition().y, needle_rest.y, 1e-5);
    EXPECT_NEAR(AngleZ("needle"), needle_rest_angle, 0.01);
    EXPECT_FALSE(thermo.Playing());
    EXPECT_EQ(thermo.FrameIndex(), 0);
    EXPECT_EQ(Tweens().PausedCount(machine), 1) << "the shake stands paused between melts";
    for (const char* flame : {"fire1", "fire2", "fire3", "fire_s"})
      EXPECT_EQ(ev.Times(flame, "stop", tap).size(), 1u) << flame;

    if (row.next) {
      Until(tap + 8.9 + kSlack);
      EXPECT_EQ(ev.Times("machine_s", "play", tap).size(), 1u);
      Until(tap + 10.9 - 2 * kFrame);
      EXPECT_FALSE(Button("push").enabled) << "not before 10.9 s";
      Until(tap + 10.9 + kSlack);
      EXPECT_TRUE(AtFurnace(row.next));
      EXPECT_TRUE(Button("push").enabled);
      EXPECT_TRUE(Shown("ind_push"));
      EXPECT_EQ(Tweens().PausedCount(Obj("push")), 0) << "breathing again";
      EXPECT_EQ(ev.Times("machine_s", "stop", tap).size(), 1u);
      EXPECT_FALSE(Button("wheel").enabled);
    } else {
      // After the fourth melt the wheel is offered, and the push button never comes back.
      Until(tap + 8.9 - 2 * kFrame);
      EXPECT_FALSE(Button("wheel").enabled) << "not before 8.9 s";
      Until(tap + 8.9 + kSlack);
      EXPECT_TRUE(Button("wheel").enabled);
      EXPECT_TRUE(Shown("ind_wheel"));
      EXPECT_EQ(Tweens().Count(Obj("wheel"), kit::TweenKind::Scale), 1) << "the arrow effect on the wheel";
      EXPECT_TRUE(ev.Times("machine_s", "play", tap).empty()) << "no plate comes in";
      Until(tap + 14);
      EXPECT_FALSE(Button("push").enabled);
      EXPECT_FALSE(Shown("ind_push"));
    }
  }
  // Every melted plate stays at the furnace.
  for (const char* plate : {"m3", "m4", "m5", "m6"}) EXPECT_TRUE(AtFurnace(plate)) << plate;
  EXPECT_EQ(ev.Times("tap push", "push").size(), 4u) << "only the four taps that melted were taps";
  EXPECT_TRUE(loads.empty());
  ExpectNoScriptStops();
}

TEST_F(Melting, TheWheelTurnsTwiceRoundTipsTheLadleAndLoadsShaping) {
  ASSERT_EQ(refusal, "");
  Melts(4);
  testing::StageEvents ev(world);
  const float wheel_start = AngleZ("wheel");
  const float ladle_start = AngleZ("p22");
  const double tap = TapWhenReady("wheel");
  EXPECT_FALSE(Button("wheel").enabled);
  EXPECT_FALSE(Shown("ind_wheel"));
  EXPECT_EQ(Tweens().PausedCount(Obj("wheel")), 1) << "the arrow effect stands still";

  // Follow both turns frame by frame; tap the wheel and push again on the way (nothing happens).
  testing::TurnCounter wheel_turn, ladle_turn;
  wheel_turn.Add(wheel_start);
  ladle_turn.Add(ladle_start);
  bool ladle_went_back = false;
  float ladle_prev = 0;
  while (world.Time() < tap + 4.1 + kSlack) {
    if (world.Time() > tap + 1 && world.Time() < tap + 1.1) {
      Tap("wheel");
      Tap("push");
    }
    world.Step(testing::kStep);
    wheel_turn.Add(AngleZ("wheel"));
    ladle_turn.Add(AngleZ("p22"));
    if (ladle_turn.total > ladle_prev + 1e-3f) ladle_went_back = true;
    ladle_prev = ladle_turn.total;
  }
  // By the rotate rule the wheel ends at -640 degrees, which its start angle of 80 makes two whole
  // turns clockwise, back to where it started; the ladle tips 160 degrees clockwise, never back.
  EXPECT_NEAR(wheel_turn.total, -720, 0.5);
  EXPECT_NEAR(testing::WrapDeg(AngleZ("wheel")), testing::WrapDeg(-640), 0.05);
  EXPECT_NEAR(ladle_turn.total, -160, 0.5);
  EXPECT_NEAR(AngleZ("p22"), 200, 0.05);
  EXPECT_FALSE(ladle_went_back);

  const auto party = ev.Times("taskparticles", "play", tap);
  ASSERT_EQ(party.size(), 1u);
  EXPECT_NEAR(party[0] - tap, 4.1, kSlack);
  EXPECT_EQ(ev.Times("task_s", "play", tap).size(), 1u);
  Until(tap + 6.6 - 2 * kFrame);
  EXPECT_TRUE(loads.empty());
  Until(tap + 7);
  ASSERT_EQ(loads.size(), 1u) << "one load, however often the wheel was tapped";
  EXPECT_EQ(loads[0].index, 6);
  EXPECT_NEAR(loads[0].t - tap, 6.6, kSlack);
  EXPECT_EQ(ev.Times("tap wheel", "wheel").size(), 1u);
  EXPECT_EQ(Stage().Count(), 4);
  ExpectNoScriptStops();
  RecordProperty("stage_seconds", std::to_string(loads[0].t));
}

}  // namespace
}  // namespace pw
