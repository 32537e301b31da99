// What helps a small child in compress, played on the real scene through a finger only: the press
// itself takes a tap for its push button, and a tap on it while the press is busy with a sheet is
// kept for the next cycle; after the fourth cycle it takes no touch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/touch_target.h"
#include "stages/stand_in.h"
#include "support/stage_fixture.h"

namespace pw::testing {
namespace {

class CompressAssists : public StageFixture {
 protected:
  CompressAssists() : StageFixture(4) { world.AddListener(&misses); }
  ~CompressAssists() override { world.RemoveListener(&misses); }
  StageEvents events{world};
  MissCount misses;

  std::vector<double> Pushes() {
    std::vector<double> at;
    for (const auto& e : events.list)
      if (e.what == "tap push") at.push_back(e.t);
    return at;
  }
  bool PressListed() {
    Camera camera;
    return TargetOf(TouchTargets(world, camera), &Obj("press")) != nullptr;
  }
  double AwaitPush() {
    while (!Button("push").enabled && world.Time() < 60) world.Step(kStep);
    return world.Time();
  }
};

TEST_F(CompressAssists, ThePressTakesATapForPushAndKeepsOneMadeWhileItIsBusy) {
  const StandIn& press = *Obj("press").Get<StandIn>();
  AwaitPush();
  EXPECT_TRUE(PressListed());
  Tap("press");
  ASSERT_EQ(Pushes().size(), 1u) << "a tap on the press is a tap on push";
  // Busy with the first sheet: push takes no taps, the press keeps one.
  Frames(30);
  ASSERT_FALSE(Button("push").enabled);
  EXPECT_TRUE(PressListed());
  Tap("press");
  EXPECT_TRUE(press.Keeping());
  EXPECT_EQ(Pushes().size(), 1u);
  const double back = AwaitPush();
  Frames(2);
  ASSERT_EQ(Pushes().size(), 2u) << "the kept tap starts the next cycle";
  EXPECT_NEAR(Pushes()[1] - back, 0, 2 * kStep) << "as soon as push takes taps again";
  // The other two cycles, and then the press is done.
  for (size_t n = 3; n <= 4; ++n) {
    Frames(30);
    Tap("press");
    while (Pushes().size() < n && world.Time() < 60) world.Step(kStep);
  }
  ASSERT_EQ(Pushes().size(), 4u);
  Frames(30);
  EXPECT_FALSE(PressListed());
  EXPECT_EQ(misses.count, 0);
  Tap("press");
  Frames(400);  // to the load of the next scene, 6.05 s after the fourth tap
  EXPECT_EQ(Pushes().size(), 4u);
  EXPECT_EQ(misses.count, 1) << "after the last cycle a tap on the press is in vain";
  EXPECT_EQ(loads.size(), 1u);
}

}  // namespace
}  // namespace pw::testing
