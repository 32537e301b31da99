// Compress played on the real scene file through taps on `push` only; the checks read the
// timeline (sounds, taps, the scene load request) and object states at game times.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/tween.h"
#include "platform/camera.h"
#include "platform/tap_button.h"
#include "stages/compress.h"
#include "support/stage_fixture.h"

namespace pw {
namespace {

using testing::kFrame;
using testing::kSlack;
using Events = testing::StageEvents;
constexpr double kPressReady = 1.7;  // `push` takes its first tap

class Compress : public testing::StageFixture {
 protected:
  Compress() : StageFixture(4) {}
  TapButton& Push() { return Button("push"); }
  double TapPush() { return Tap("push"); }
  // Waits until `push` takes taps again, then taps it.
  double TapWhenReady() { return StageFixture::TapWhenReady("push", 5); }
};

// The raw sheet each tap stamps, the pressed sheet shown in its place, and the raw sheet brought
// in after it (none after the fourth).
struct CycleRow {
  const char *raw, *pressed, *next;
};
constexpr CycleRow kCycles[] = {{"m1", "m3", "m2"}, {"m2", "m4", "m5"}, {"m5", "m7", "m6"}, {"m6", "m8", nullptr}};

TEST_F(Compress, IntroBringsTheFirstSheetAndThenWaitsForTheButton) {
  ASSERT_EQ(refusal, "");
  Events ev(world);
  // Tapped before it is ready, the button does nothing.
  Until(1.0);
  TapPush();
  Until(kPressReady - 2 * kFrame);
  EXPECT_FALSE(Push().enabled);
  EXPECT_FALSE(Shown("ind_push"));
  Until(kPressReady + kSlack);
  EXPECT_TRUE(Push().enabled);
  EXPECT_TRUE(Shown("ind_push"));
  EXPECT_EQ(Obj("compress").Get<compress>()->Count(), 0) << "the early tap was not a press";
  EXPECT_TRUE(ev.Times("tap push", "push").empty());
  // The sheet came along the belt to the press: under the ram, at the belt's height.
  EXPECT_NEAR(Obj("m1").Position().x, Obj("c2").Position().x, 0.5);
  EXPECT_NEAR(Obj("m1").LocalPosition().y, Obj("m2").LocalPosition().y, 1e-4) << "on the belt with the next one";
  EXPECT_EQ(world.GetSystem<kit::TweenRunner>().Count(Obj("push"), kit::TweenKind::Scale), 1) << "the arrow effect";

  // The machine ran from the start until the sheet was in: the hum restarted every 0.2 s and
  // `bar1` flipped every 0.1 s; then both stopped.
  const auto hums = ev.Times("machine_s", "play");
  ASSERT_GE(hums.size(), 7u);
  EXPECT_NEAR(hums.front(), 0, kSlack);
  for (size_t k = 1; k < hums.size(); ++k) EXPECT_NEAR(hums[k] - hums[k - 1], 0.2, kSlack) << "hum " << k;
  EXPECT_NEAR(hums.back(), 1.6 - 0.2, 0.2) << "the last hum started within the last period";
  EXPECT_NEAR(ev.Times("machine_s", "stop").front(), 1.6, kSlack);
  const float bar = Obj("bar1").LocalScale().x;
  Until(kPressReady + 1);
  EXPECT_EQ(Obj("bar1").LocalScale().x, bar) << "the bar keeps the scale it had when the loop stopped";
  EXPECT_TRUE(bar == 1 || bar == -1);
}

TEST_F(Compress, TheNthTapStampsTheNthRawSheet) {
  ASSERT_EQ(refusal, "");
  Events ev(world);
  Until(kPressReady + kSlack);
  const Vec3 press = Obj("m1").LocalPosition();  // where the intro left the first sheet
  for (int n = 0; n < 4; ++n) {
    const CycleRow& c = kCycles[n];
    SCOPED_TRACE(std::string("tap ") + std::to_string(n + 1));
    const double tap = TapWhenReady();
    EXPECT_EQ(Obj("compress").Get<compress>()->Count(), n + 1);
    // At once: the button stands still and its hint goes.
    EXPECT_FALSE(Push().enabled);
    EXPECT_FALSE(Shown("ind_push"));
    EXPECT_EQ(world.GetSystem<kit::TweenRunner>().PausedCount(Obj("push")), 1);
    // Just before the stamp nothing is swapped; at the stamp exactly this pair is.
    Until(tap + 0.5 - kFrame);
    EXPECT_TRUE(Shown(c.raw));
    EXPECT_FALSE(Shown(c.pressed));
    Until(tap + 0.5 + kSlack);
    EXPECT_FALSE(Shown(c.raw));
    EXPECT_TRUE(Shown(c.pressed));
    EXPECT_EQ(Obj(c.pressed).LocalScale().z, 0) << "shown as (1, 1, 0)";
    for (int j = 0; j < 4; ++j) {
      if (j == n) continue;
      EXPECT_EQ(Shown(kCycles[j].pressed), j < n) << kCycles[j].pressed << " belongs to tap " << j + 1;
      EXPECT_EQ(Shown(kCycles[j].raw), j > n) << kCycles[j].raw << " belongs to tap " << j + 1;
    }
    const auto stamps = ev.Times("stamp_s", "play", tap);
    ASSERT_EQ(stamps.size(), 1u);
    EXPECT_NEAR(stamps[0] - tap, 0.5, kSlack);
    // A tap during the cycle is ignored: the button is disabled until the cycle ends.
    TapPush();
    EXPECT_EQ(Obj("compress").Get<compress>()->Count(), n + 1);
    Until(tap + 2.55 + kSlack);
    EXPECT_GT(Obj(c.pressed).Position().x, Camera::kMaxHalfWidth) << "out of view";
    if (c.next) {
      EXPECT_NEAR(Obj(c.next).LocalPosition().x, press.x, 1e-4) << "at the press, where the first one stood";
      EXPECT_NEAR(Obj(c.next).LocalPosition().y, press.y, 1e-4);
      EXPECT_TRUE(Push().enabled);
      EXPECT_TRUE(Shown("ind_push"));
      EXPECT_EQ(world.GetSystem<kit::TweenRunner>().PausedCount(Obj("push")), 0) << "breathing again";
    } else {
      EXPECT_FALSE(Push().enabled);
    }
    EXPECT_NEAR(Obj("c2").LocalPosition().y, -0.2f, 1e-4) << "the ram is back at rest";
  }
  EXPECT_EQ(ev.Times("tap push", "push").size(), 4u) << "only the four taps that pressed were taps";
}

TEST_F(Compress, OnePressCycleFollowsItsTimeline) {
  ASSERT_EQ(refusal, "");
  Events ev(world);
  Until(kPressReady);
  const double tap = TapWhenReady();
  // The ram's height every frame of the cycle.
  struct Sample {
    double t;  // after the tap
    float y;
  };
  std::vector<Sample> ram;
  while (world.Time() < tap + 2.6) {
    world.Step(testing::kStep);
    ram.push_back({world.Time() - tap, Obj("c2").LocalPosition().y});
  }
  auto at = [&](double t) {
    for (const Sample& s : ram)
      if (s.t + 1e-6 >= t) return s.y;
    return ram.back().y;
  };
  EXPECT_NEAR(at(0.1 - kFrame), -0.2f, 1e-4) << "at rest until 0.1 s";
  EXPECT_NEAR(at(0.5 - kFrame), -0.41f, 0.02) << "lowered by 0.5 s";
  const auto low = std::min_element(ram.begin(), ram.end(), [](const Sample& a, const Sample& b) { return a.y < b.y; });
  EXPECT_NEAR(low->y, -1.19f, 1e-4) << "the stamp";
  EXPECT_NEAR(low->t, 0.55, kSlack);
  for (const Sample& s : ram) {
    if (s.t < 0.75 + kSlack) continue;
    EXPECT_NEAR(s.y, -0.2f, 1e-4) << "back at rest from 0.75 s, at " << s.t;
  }

  const auto hums = ev.Times("machine_s", "play", tap);
  ASSERT_FALSE(hums.empty());
  EXPECT_NEAR(hums.front() - tap, 1.05, kSlack) << "the machine starts as the sheets move";
  const auto stops = ev.Times("machine_s", "stop", tap);
  ASSERT_FALSE(stops.empty());
  EXPECT_NEAR(stops.front() - tap, 2.55, kSlack);
  EXPECT_TRUE(Push().enabled);
}

TEST_F(Compress, TheFourthCycleCelebratesAndLoadsMeltingAfterSixSeconds) {
  ASSERT_EQ(refusal, "");
  Events ev(world);
  Until(kPressReady);
  double last = 0;
  for (int n = 0; n < 4; ++n) last = TapWhenReady();
  // After the fourth tap the button never comes back, however often it is tapped.
  for (int k = 0; k < 6; ++k) {
    Until(world.Time() + 0.5);
    if (loads.empty()) TapPush();
  }
  Until(last + 6.3);
  EXPECT_EQ(Obj("compress").Get<compress>()->Count(), 4);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].index, 5);
  EXPECT_NEAR(loads[0].t - last, 6.05, kSlack);
  const auto party = ev.Times("taskparticles", "play", last);
  ASSERT_EQ(party.size(), 1u);
  EXPECT_NEAR(party[0] - last, 3.55, kSlack);
  EXPECT_EQ(ev.Times("task_s", "play", last).size(), 1u);
  EXPECT_TRUE(ev.Times("machine_s", "play", last + 2.6).empty()) << "silent for the last 3.5 s";
  for (const char* s : {"m3", "m4", "m7", "m8"}) EXPECT_GT(Obj(s).Position().x, Camera::kMaxHalfWidth) << s << " out of view";
  EXPECT_FALSE(Shown("ind_push"));
  ExpectNoScriptStops();
  // The whole stage, tapped as soon as the button is ready each time.
  RecordProperty("stage_seconds", std::to_string(loads[0].t));
}

}  // namespace
}  // namespace pw
