// Shaping played on the real scene file through taps on the press wheel only; the checks read the
// timeline (sounds, particles, taps, the ad request, the scene load request) and where things
// stand at game times.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "stages/shaping.h"
#include "support/stage_fixture.h"

namespace pw {
namespace {

using testing::kFrame;
using testing::kSlack;

constexpr double kWheelReady = 2.1;  // the wheel takes its first tap

// Where the scene puts things: the belt's height (where the bars wait), the press head above the
// machine and its rest angle, the wheel's rest angle; read at load, so the art may move.
class Shaping : public testing::StageFixture {
 protected:
  Shaping() : StageFixture(6) {
    if (!refusal.empty()) return;
    belt_y_ = Obj("b1").LocalPosition().y;
    head_x_ = Obj("p22").Position().x;
    head_rest_ = AngleZ("p22");
    wheel_rest_ = AngleZ("wheel");
  }
  shaping& Stage() { return *Obj("shaping").Get<shaping>(); }
  bool OnBelt(std::string_view bar) { return std::fabs(Obj(bar).LocalPosition().y - belt_y_) < 1e-4f; }
  // On the belt, right under the press head.
  bool UnderHead(std::string_view bar) { return OnBelt(bar) && std::fabs(Obj(bar).Position().x - head_x_) < 1e-3f; }
  // On the belt, past the right edge of the widest view.
  bool Out(std::string_view bar) { return OnBelt(bar) && Obj(bar).Position().x > Camera::kMaxHalfWidth; }
  float belt_y_ = 0, head_x_ = 0, head_rest_ = 0, wheel_rest_ = 0;
};

TEST_F(Shaping, AsksForTheAdFirstThenBringsTheFirstBarAndWaitsForTheWheel) {
  ASSERT_EQ(refusal, "");
  testing::StageEvents ev(world);
  bool sequences_before_ad = true;
  ads.on_call = [&] {
    sequences_before_ad = world.scheduler().IsSequenceRunning(Stage(), "script") || world.scheduler().IsSequenceRunning(Stage(), "machine_loop");
  };
  Until(1.0);
  Tap("wheel");  // too early: nothing
  Until(kWheelReady - 2 * kFrame);
  EXPECT_FALSE(Button("wheel").enabled);
  EXPECT_FALSE(Shown("ind_wheel"));
  Until(kWheelReady + kSlack);
  EXPECT_TRUE(Button("wheel").enabled);
  EXPECT_TRUE(Shown("ind_wheel"));
  EXPECT_EQ(Stage().count, 0) << "the early tap was not a turn";
  EXPECT_TRUE(UnderHead("b1"));
  EXPECT_EQ(ads.calls.size(), 1u);
  EXPECT_FALSE(sequences_before_ad) << "the ad is asked for before the intro starts";
  const auto hum = ev.Times("machine_s", "play");
  ASSERT_EQ(hum.size(), 1u);
  EXPECT_NEAR(hum[0], 0, kSlack);
  const auto quiet = ev.Times("machine_s", "stop");
  ASSERT_EQ(quiet.size(), 1u);
  EXPECT_NEAR(quiet[0], kWheelReady, kSlack);
  for (const char* mark : {"fill1", "fill2", "fill3", "fill4", "fill5"}) EXPECT_FALSE(Shown(mark)) << mark;
}

// The mark each tap pops, the bar it sends out and the bar it brings in (none after the fifth).
struct CycleRow {
  const char *mark, *piece, *next;
};
constexpr CycleRow kCycles[] = {
    {"fill1", "b1", "b2"}, {"fill2", "b2", "b3"}, {"fill3", "b3", "b4"}, {"fill4", "b4", "b5"}, {"fill5", "b5", nullptr}};
constexpr const char* kMarks[] = {"fill1", "fill2", "fill3", "fill4", "fill5"};

TEST_F(Shaping, TheNthTurnOfTheWheelShapesTheNthBar) {
  ASSERT_EQ(refusal, "");
  testing::StageEvents ev(world);
  Until(kWheelReady);
  for (int n = 0; n < 5; ++n) {
    const CycleRow& c = kCycles[n];
    SCOPED_TRACE(std::string("tap ") + std::to_string(n + 1));
    const double tap = TapWhenReady("wheel");
    EXPECT_EQ(Stage().count, n + 1);
    EXPECT_FALSE(Button("wheel").enabled);
    EXPECT_FALSE(Shown("ind_wheel"));

    // Follow the press head round, frame by frame, to the end of its snap back; tap again on the
    // way (nothing happens).
    testing::TurnCounter head;
    head.Add(AngleZ("p22"));
    bool head_went_back = false;
    float wheel_top = 0;
    while (world.Time() < tap + 4.7 + kSlack) {
      if (std::fabs(world.Time() - (tap + 0.5)) < kFrame / 2) Tap("wheel");
      const float before = head.total;
      world.Step(testing::kStep);
      head.Add(AngleZ("p22"));
      if (head.total > before + 1e-3f) head_went_back = true;
      if (world.Time() < tap + 4.5) wheel_top = std::max(wheel_top, AngleZ("wheel"));
      if (std::fabs(world.Time() - (tap + 4.1 - kFrame)) < kFrame / 2) {
        EXPECT_FALSE(Shown(c.mark)) << "not before 4.1 s";
      }
    }
    EXPECT_EQ(Stage().count, n + 1) << "the tap during the cycle was ignored";
    // From its rest the head turns once round clockwise, pressing and then snapping on to its
    // rest; it never turns back.
    EXPECT_NEAR(head.total, -360, 0.5);
    EXPECT_FALSE(head_went_back);
    EXPECT_NEAR(AngleZ("p22"), head_rest_, 0.05);
    // The wheel was turned and stands at its rest again.
    EXPECT_GT(wheel_top, wheel_rest_ + 10);
    EXPECT_NEAR(AngleZ("wheel"), wheel_rest_, 1e-3);

    // Exactly this cycle's mark is up; the earlier ones stay up, the later ones wait.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Shown(kMarks[k]), k <= n) << kMarks[k];
    EXPECT_NEAR(Obj(c.mark).LocalScale().x, 1, 1e-5);
    EXPECT_NEAR(Obj(c.mark).LocalScale().y, 1, 1e-5);
    const auto pop = ev.Times("pop_s", "play", tap);
    ASSERT_EQ(pop.size(), 1u);
    EXPECT_NEAR(pop[0] - tap, 4.1, kSlack);
    const auto sparks = ev.Times("mat_p", "play", tap), sparks_off = ev.Times("mat_p", "stop", tap);
    ASSERT_EQ(sparks.size(), 1u);
    ASSERT_EQ(sparks_off.size(), 1u);
    EXPECT_NEAR(sparks[0] - tap, 1.1, kSlack);
    EXPECT_NEAR(sparks_off[0] - tap, 4.6, kSlack);
    EXPECT_EQ(ev.Times("mat_s", "play", tap).size(), 1u);

    Until(tap + 7.6 + kSlack);
    EXPECT_TRUE(Out(c.piece)) << c.piece << " is out";
    if (c.next) {
      Until(tap + 8.4 - 2 * kFrame);
      EXPECT_FALSE(Button("wheel").enabled) << "not before 8.4 s";
      Until(tap + 8.4 + kSlack);
      EXPECT_TRUE(UnderHead(c.next)) << c.next << " is in";
      EXPECT_TRUE(Button("wheel").enabled);
      EXPECT_TRUE(Shown("ind_wheel"));
      EXPECT_EQ(ev.Times("machine_s", "stop", tap).size(), 1u);
    }
  }
  EXPECT_EQ(ev.Times("tap wheel", "wheel").size(), 5u) << "only the five turns were taps";
  ExpectNoScriptStops();
}

TEST_F(Shaping, AfterFourCyclesFourBarsAreOutAndTheLastWaitsUnderTheHead) {
  ASSERT_EQ(refusal, "");
  Until(kWheelReady);
  for (int n = 0; n < 4; ++n) {
    TapWhenReady("wheel");
    Until(world.Time() + 8.4);
  }
  for (const char* bar : {"b1", "b2", "b3", "b4"}) EXPECT_TRUE(Out(bar)) << bar;
  EXPECT_TRUE(UnderHead("b5"));
}

TEST_F(Shaping, TheFifthCycleCelebratesAndLoadsFreezingWithTheBeltStillRunning) {
  ASSERT_EQ(refusal, "");
  Until(kWheelReady);
  for (int n = 0; n < 4; ++n) {
    TapWhenReady("wheel");
    Until(world.Time() + 8.4);
  }
  testing::StageEvents ev(world);
  const double tap = TapWhenReady("wheel");
  Until(tap + 6.6 + kSlack);
  const auto party = ev.Times("taskparticles", "play", tap);
  ASSERT_EQ(party.size(), 1u);
  EXPECT_NEAR(party[0] - tap, 6.6, kSlack);
  EXPECT_EQ(ev.Times("task_s", "play", tap).size(), 1u);
  const auto quiet = ev.Times("machine_s", "stop", tap);
  ASSERT_EQ(quiet.size(), 1u);
  EXPECT_NEAR(quiet[0] - tap, 6.6, kSlack);
  // The belt keeps flipping until the scene goes; the wheel never comes back.
  int flips = 0;
  float bar = Obj("bar1").LocalScale().x;
  while (loads.empty() && world.Time() < tap + 10) {
    if (world.Time() > tap + 7 && world.Time() < tap + 7.1) Tap("wheel");
    world.Step(testing::kStep);
    if (Obj("bar1").LocalScale().x != bar) ++flips;
    bar = Obj("bar1").LocalScale().x;
    EXPECT_FALSE(Button("wheel").enabled);
  }
  EXPECT_GE(flips, 20);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].index, 7);
  EXPECT_NEAR(loads[0].t - tap, 9.1, kSlack);
  EXPECT_TRUE(ev.Times("machine_s", "play", tap + 6.6).empty()) << "silent for the last 2.5 s";
  EXPECT_EQ(Stage().count, 5);
  ExpectNoScriptStops();
  RecordProperty("stage_seconds", std::to_string(loads[0].t));
}

// A scene may start the count elsewhere, but not where no tap would ever start a cycle.
struct CountRow {
  const char* value;
  bool refused;
};

TEST(ShapingScene, ACountFromWhichNoCycleCanStartIsRefusedAtLoad) {
  const auto dir = std::filesystem::temp_directory_path() / ("pw_shaping_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const CountRow& row : {CountRow{"0", false}, CountRow{"4", false}, CountRow{"-2", false}, CountRow{"5", true},
                              CountRow{"12", true}, CountRow{"2.5", true}, CountRow{"\"one\"", true},
                              // Beyond the signed 64 bits: never wrapped round to a small count.
                              CountRow{"18446744073709551615", true}, CountRow{"-2147483649", true}}) {
    SCOPED_TRACE(std::string("count ") + row.value);
    // The shipped scene with the count set on its controller.
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(std::string(PEDALWORKS_SOURCE_DIR) + "/scenes/06_shaping.json"));
    bool set = false;
    for (auto& o : scene["objects"]) {
      if (!o.contains("components")) continue;
      for (auto& c : o["components"])
        if (c.value("class", "") == "shaping") {
          c["count"] = nlohmann::json::parse(row.value);
          set = true;
        }
    }
    ASSERT_TRUE(set);
    const std::string file = (dir / "shaping.json").string();
    std::ofstream(file) << scene.dump();
    World world;
    world.echo_log = false;
    ComponentRegistry registry;
    app::RegisterComponents(registry);
    world.scenes().SetRegistry(&registry);
    const std::string refusal = world.scenes().LoadSceneNow(file);
    if (!row.refused) {
      EXPECT_EQ(refusal, "");
      continue;
    }
    EXPECT_NE(refusal.find(file), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("object 'shaping', component 'shaping', field 'count': expected an integer below 5"),
              std::string::npos)
        << refusal;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pw
