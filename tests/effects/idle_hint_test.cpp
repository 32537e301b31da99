// The hint hand: after a while of nothing happening it shows the next thing to do, over a button
// or along a drag; a finger down hides it.

#include <gtest/gtest.h>

#include "support/stage_fixture.h"

namespace pw::testing {
namespace {

class IdleHintInRepairing : public StageFixture {
 protected:
  IdleHintInRepairing() : StageFixture(9) {}
  bool HandShown() { return Obj("hint_hand").LocalScale().x > 0; }
};

TEST_F(IdleHintInRepairing, ShowsTheToolsDragAfterTwoSecondsAndHidesUnderAFinger) {
  // Until the drill can be picked up, nothing to show.
  while (!Obj("drill").GetByClass("Drag") && world.Time() < 20) {
    world.Step(kStep);
    ASSERT_FALSE(HandShown()) << "at " << world.Time();
  }
  ASSERT_TRUE(Obj("drill").GetByClass("Drag"));
  const double ready = world.Time();
  Until(ready + 1.9);
  EXPECT_FALSE(HandShown()) << "not yet";
  Until(ready + 2.1);
  EXPECT_TRUE(HandShown());
  // It travels from the drill towards the work area.
  const float drill_x = Obj("drill").Position().x, area_x = Obj("rct2").Position().x;
  const float start = Obj("hint_hand").Position().x;
  Until(ready + 3);
  const float later = Obj("hint_hand").Position().x;
  EXPECT_NEAR(start, drill_x, 0.3f);
  EXPECT_LT(std::fabs(later - area_x), std::fabs(start - area_x)) << "it moves towards the work area";
  // A finger down anywhere hides it, and the wait starts again.
  auto& input = world.GetSystem<PointerInput>();
  input.Press(1, {-4, 2.5f, 0});
  world.Step(kStep);
  EXPECT_FALSE(HandShown());
  input.Release(1, {-4, 2.5f, 0});
  Frames(60);
  EXPECT_FALSE(HandShown());
  Frames(70);
  EXPECT_TRUE(HandShown());
}

class IdleHintInPainting : public StageFixture {
 protected:
  IdleHintInPainting() : StageFixture(10) {}
};

TEST_F(IdleHintInPainting, PointsAtAColourOnceTheBoardIsThere) {
  while (!Obj("white").Get<TapButton>()->enabled && world.Time() < 20) world.Step(kStep);
  ASSERT_TRUE(Obj("white").Get<TapButton>()->enabled);
  Until(world.Time() + 2.6);
  ASSERT_GT(Obj("hint_hand").LocalScale().x, 0);
  const Vec3 hand = Obj("hint_hand").Position(), white = Obj("white").Position();
  EXPECT_NEAR(hand.x, white.x, 0.1f);
  EXPECT_LT(std::fabs(hand.y - white.y), 0.6f) << "its fingertip on the first colour";
}

}  // namespace
}  // namespace pw::testing
