// The crane's helper in metal delivery: an arrow over the control that brings the grabber on once
// the crane stands idle, a near miss eased the rest of the way, and the crane never hidden behind
// a control.

#include <gtest/gtest.h>

#include <string>

#include "support/stage_fixture.h"

namespace pw::testing {
namespace {

class CraneGuide : public StageFixture {
 protected:
  CraneGuide() : StageFixture(3) {}
  void SetUp() override {
    Frames(2);  // the stage hides its controls as it starts
    while (!Obj("left").ActiveInHierarchy() && world.Time() < 20) world.Step(kStep);
    ASSERT_TRUE(Obj("left").ActiveInHierarchy()) << "the controls came";
  }
  std::string ArrowShown() {
    std::string shown;
    for (const char* arrow : {"ind_up", "ind_down", "ind_left", "ind_right"})
      if (Obj(arrow).LocalScale().x > 0) shown += arrow;
    return shown;
  }
  Vec3 Middle(std::string_view name) { return Obj(name).Get<BoxShape2D>()->WorldBox().center; }
  // Holds a control until `done` says so (or `limit` seconds), then lets go.
  template <class Done>
  void HoldUntil(std::string_view control, Done done, double limit = 5) {
    auto& input = world.GetSystem<PointerInput>();
    input.Press(1, Middle(control));
    const double end = world.Time() + limit;
    while (!done() && world.Time() < end) world.Step(kStep);
    input.Release(1, Middle(control));
    world.Step(kStep);
  }
};

TEST_F(CraneGuide, TheArrowShowsTheWayOnlyWhileNothingIsHeld) {
  Until(world.Time() + 0.5);
  EXPECT_EQ(ArrowShown(), "ind_left") << "the first sheet lies on the truck, to the left";
  auto& input = world.GetSystem<PointerInput>();
  input.Press(1, Middle("left"));
  Frames(2);
  EXPECT_EQ(ArrowShown(), "") << "a held control hides it";
  input.Release(1, Middle("left"));
  Frames(1);
}

TEST_F(CraneGuide, ANearMissIsEasedOntoTheSheet) {
  const float sheet_x = Obj("metal1").Position().x;
  HoldUntil("left", [&] { return Obj("grabber").Position().x < sheet_x + 0.5f; });
  HoldUntil("down", [&] { return Obj("grabber").Position().y < Obj("metal1").Position().y + 0.65f; });
  ASSERT_EQ(Obj("metal1").Parent()->Name(), "truck") << "not picked up by the hands alone";
  Until(world.Time() + 1.5);
  EXPECT_EQ(Obj("metal1").Parent()->Name(), "grabber") << "eased in, the grabber took the sheet";
}

TEST_F(CraneGuide, AControlOverTheCraneLetsItShowThrough) {
  // Driven right under the pad, the crane is seen through the control it passes behind.
  HoldUntil("right", [] { return false; }, 4.5);
  int see_through = 0;
  for (const char* key : {"up", "down", "left", "right"}) see_through += Alpha(key) < 0.6f;
  EXPECT_GE(see_through, 1);
  HoldUntil("left", [] { return false; }, 4.5);
  for (const char* key : {"up", "down", "left", "right"}) EXPECT_EQ(Alpha(key), 1) << key;
}

}  // namespace
}  // namespace pw::testing
