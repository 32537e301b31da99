// The way home from a stage: a hold of about a second on the home button loads the main menu; a
// tap, or any hold let go sooner, leaves the child where it is. Every stage has one.

#include <gtest/gtest.h>

#include "effects/home_hold.h"
#include "support/stage_fixture.h"

namespace pw::testing {
namespace {

class HomeHoldOnAStage : public StageFixture {
 protected:
  HomeHoldOnAStage() : StageFixture(4) {}
  // The finger goes down on the home button, stays `seconds`, and comes off (unless `lift` is false).
  void Hold(double seconds, bool lift = true) {
    auto& input = world.GetSystem<PointerInput>();
    const Vec3 at = Obj("home_hold").Get<BoxShape2D>()->WorldBox().center;
    input.Press(1, at);
    const double until = world.Time() + seconds;
    while (world.Time() + 1e-9 < until && !world.QuitRequested()) world.Step(kStep);
    if (lift) {
      input.Release(1, at);
      world.Step(kStep);
    }
  }
};

TEST_F(HomeHoldOnAStage, OnlyAHoldOfASecondGoesToTheMenu) {
  struct Case {
    double seconds;
    bool home;
  } cases[] = {{2 * kStep, false}, {0.5, false}, {0.9, false}, {1.05, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    Load(4);
    loads.clear();
    Hold(c.seconds);
    Frames(30);  // a let-go hold does nothing later either
    ASSERT_EQ(loads.size(), c.home ? 1u : 0u);
    if (c.home) {
      EXPECT_EQ(loads[0].index, 1);
    } else {
      EXPECT_EQ(Obj("home_hold").LocalScale().x, 1) << "the button is back to its size";
    }
  }
}

TEST_F(HomeHoldOnAStage, TheButtonSwellsWhileHeld) {
  Hold(0.5, false);
  EXPECT_NEAR(Obj("home_hold").Get<HomeHold>()->Progress(), 0.5, 0.05);
  EXPECT_GT(Obj("home_hold").LocalScale().x, 1.05f);
}

TEST(HomeHoldScenes, EveryStageHasOne) {
  for (int scene = 3; scene <= 10; ++scene) {
    ComponentRegistry registry;
    World world;
    world.echo_log = false;
    UseGameScenes(world, registry);
    ASSERT_EQ(world.LoadSceneNow(std::to_string(scene)), "");
    SceneObject* home = world.Find("home_hold");
    ASSERT_NE(home, nullptr) << "scene " << scene;
    EXPECT_NE(home->Get<HomeHold>(), nullptr) << "scene " << scene;
  }
}

}  // namespace
}  // namespace pw::testing
