// What helps a small child in assembly, played on the real scene through a finger only: the
// bicycle itself takes a tap for the part whose turn it is (kept until its button comes alive),
// and a press just beside a live button (within its box's reach) counts on it. Neither chooses
// the tyre or the bottle for the child.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/touch_target.h"
#include "stages/assembly.h"
#include "stages/stand_in.h"
#include "support/stage_fixture.h"

namespace pw::testing {
namespace {

class AssemblyAssists : public StageFixture {
 protected:
  AssemblyAssists() : StageFixture(8) { world.AddListener(&misses); }
  ~AssemblyAssists() override { world.RemoveListener(&misses); }
  StageEvents events{world};
  MissCount misses;

  void PressAt(Vec3 at) {
    auto& input = world.GetSystem<PointerInput>();
    input.Press(1, at);
    world.Step(kStep);
    input.Release(1, at);
    world.Step(kStep);
  }
  // The chain's button that takes taps now, or "".
  std::string LiveButton() {
    for (const char* b : {"btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "btn7", "next_btn", "btn8", "btn9",
                          "btn10", "btn12", "btn13"})
      if (Button(b).enabled && !Button(b).Held() && Obj(b).WorldMatrix().m[0] > 0.9f) return b;
    return "";
  }
  void AwaitLive(double limit = 10) {
    const double end = world.Time() + limit;
    while (LiveButton().empty() && world.Time() < end) world.Step(kStep);
    ASSERT_FALSE(LiveButton().empty()) << "no part came alive";
  }
  std::vector<std::string> Taps() {
    std::vector<std::string> taps;
    for (const auto& e : events.list)
      if (e.what.rfind("tap ", 0) == 0) taps.push_back(e.what.substr(4));
    return taps;
  }
  bool BikeListed() {
    Camera camera;
    return TargetOf(TouchTargets(world, camera), &Obj("bike")) != nullptr;
  }
};

TEST_F(AssemblyAssists, TheBicycleTakesATapForEveryPartOfTheChainInTurn) {
  std::vector<std::string> expected;
  for (const auto& step : assembly_chain::kParts) {
    expected.push_back(std::string(step.button));
    if (step.mark == assembly_chain::Mark::NextButton) expected.push_back("next_btn");
  }
  expected.push_back("btn13");
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(expected[k]);
    AwaitLive();
    ASSERT_EQ(LiveButton(), expected[k]);
    EXPECT_TRUE(BikeListed()) << "a target while a part is live";
    Tap("bike");
  }
  EXPECT_EQ(Taps(), expected) << "each tap on the bicycle went to the button whose turn it was";
  for (const auto& step : assembly_chain::kParts) EXPECT_TRUE(Shown(step.part)) << step.part;
  EXPECT_EQ(misses.count, 0);
  // The tyre bar: the bicycle chooses no tyre for the child, and is no target.
  while (!Button("tyr1").enabled || Obj("tyr_bar").LocalPosition().x > 4.1f) world.Step(kStep);
  Frames(30);
  EXPECT_FALSE(BikeListed());
  Tap("bike");
  Frames(30);
  EXPECT_EQ(Taps().size(), expected.size()) << "no tyre was chosen by the bicycle";
  EXPECT_EQ(misses.count, 1);
}

// Before a button comes alive (the bar coming in, the second set popping in) a tap on the bicycle
// is kept: the bicycle wobbles at once and the part flies on as its button comes alive. The next
// part's shape shows on the bicycle, the hint that marks it, until that part is fitted.
TEST_F(AssemblyAssists, ATapBeforeThePartsButtonComesAliveIsKeptForIt) {
  StandIn& bike = *Obj("bike").Get<StandIn>();
  Frames(10);  // the bar is still coming in
  ASSERT_TRUE(LiveButton().empty());
  ASSERT_EQ(bike.Ghost(), &Obj("c1")) << "the first part's shape shows where it goes";
  {
    Camera camera;
    const std::vector<TouchTarget> targets = TouchTargets(world, camera);
    const TouchTarget* t = TargetOf(targets, &Obj("bike"));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->hinted);
  }
  const Vec3 rest = Obj("bike").LocalScale();
  Tap("bike");
  EXPECT_TRUE(bike.Keeping());
  float wobble = 0;
  for (int k = 0; k < 10; ++k) {
    world.Step(kStep);
    wobble = std::max(wobble, std::fabs(Obj("bike").LocalScale().x - rest.x));
  }
  EXPECT_GT(wobble, 0.01f) << "the bicycle answers at once";
  EXPECT_TRUE(Taps().empty());
  while (!Button("btn1").enabled && world.Time() < 3) world.Step(kStep);
  const double live_at = world.Time();
  Frames(2);
  EXPECT_EQ(Taps(), std::vector<std::string>{"btn1"}) << "kept for btn1";
  EXPECT_NEAR(events.list.back().t - live_at, 0, 2 * kStep);
  EXPECT_FALSE(bike.Keeping());
  EXPECT_EQ(bike.Ghost(), &Obj("c2")) << "then the next part's shape";

  // The swap of the button sets after the next button.
  for (const char* b : {"btn2", "btn3", "btn4", "btn5", "btn6", "btn7", "next_btn"}) TapWhenReady(b);
  Frames(30);
  ASSERT_TRUE(LiveButton().empty());
  EXPECT_EQ(bike.Ghost(), &Obj("c11"));
  Tap("bike");
  while (!Button("btn9").enabled && world.Time() < 20) world.Step(kStep);
  Frames(2);
  EXPECT_EQ(Taps().back(), "btn9");
  EXPECT_EQ(Taps().size(), 9u);
  EXPECT_EQ(misses.count, 0) << "no touch was in vain";
}

// A finger held on the bicycle builds it part after part, a part each step it stays down; a
// press let go before its first step fits one part, as a tap does. The held finger never chooses
// past the chain's end.
TEST_F(AssemblyAssists, AFingerHeldOnTheBicycleFitsAPartEachStep) {
  const StandIn& bike = *Obj("bike").Get<StandIn>();
  ASSERT_GT(bike.hold_step, 0);
  {
    Camera camera;
    const std::vector<TouchTarget> targets = TouchTargets(world, camera);
    const TouchTarget* t = TargetOf(targets, &Obj("bike"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, TouchKind::kHold) << "the list tells a finger that holding it does more";
  }
  AwaitLive();
  testing::Hold(world, "bike", 0.2);  // shorter than a step: one part, on release
  EXPECT_EQ(Taps(), std::vector<std::string>{"btn1"});
  AwaitLive();
  testing::Hold(world, "bike", 3 * bike.hold_step + 0.05);  // three steps, and nothing more on release
  EXPECT_EQ(Taps(), (std::vector<std::string>{"btn1", "btn2", "btn3", "btn4"}));
  // Held through to the chain's end and beyond: every part once, then no tyre chosen.
  AwaitLive();
  testing::Hold(world, "bike", 40);
  std::vector<std::string> expected;
  for (const auto& step : assembly_chain::kParts) {
    expected.push_back(std::string(step.button));
    if (step.mark == assembly_chain::Mark::NextButton) expected.push_back("next_btn");
  }
  expected.push_back("btn13");
  EXPECT_EQ(Taps(), expected);
  EXPECT_EQ(misses.count, 0);
}

// A press beside the live button, within its reach, fits its part; one on a waiting neighbour is
// that part's, out of turn (the live one wobbles for it); farther away it is a miss.
TEST_F(AssemblyAssists, APressBesideTheLiveButtonWithinItsReachFitsItsPart) {
  AwaitLive();
  const Area btn1 = AreaOf(*Obj("btn1").Get<BoxShape2D>());
  const float reach = Obj("btn1").Get<BoxShape2D>()->reach;
  ASSERT_GT(reach, 0.5f) << "larger to the finger than drawn";
  const float y = btn1.Middle().y;
  struct Case {
    const char* what;
    Vec3 at;
    const char* fits;  // the button that took the press, or nullptr for a miss
  };
  const Case cases[] = {
      {"below its edge", {btn1.Middle().x, btn1.y0 - 0.8f * reach, 0}, "btn1"},
      {"off its left edge", {btn1.x0 - 0.5f * reach, y, 0}, "btn1"},
      {"in the gap to the waiting btn2", {btn1.x1 + 0.1f, y, 0}, "btn1"},
      {"on the waiting btn2 beside it: a part out of turn, its own", {btn1.x1 + 0.8f * reach, y, 0}, nullptr},
      {"beyond its reach", {btn1.Middle().x, btn1.y0 - 1.2f * reach, 0}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(8);
    events.list.clear();
    misses.count = 0;
    AwaitLive();
    PressAt(c.at);
    if (c.fits) {
      EXPECT_EQ(Taps(), std::vector<std::string>{c.fits});
      EXPECT_EQ(misses.count, 0);
    } else {
      EXPECT_TRUE(Taps().empty());
      EXPECT_EQ(misses.count, 1);
    }
  }
}

}  // namespace
}  // namespace pw::testing
