// Two worlds side by side in one process, stepped in turn: each one's sequences wait on its own
// game time, and the scripts' named lookups and object fields reach only their own objects.

#include <gtest/gtest.h>

#include <vector>

#include "kit/verbs.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

using testing::kStep;  // the game's fixed step

// Every 0.5 s of its world's time: moves the object named "marker" along x by one, and notes
// where the object in its `other` field stands.
class walker : public Component {
 public:
  PW_COMPONENT(walker)
  static void Bind(ClassBuilder<walker>& c) { c.Sequence("walk", &walker::walk); }
  Task walk() {
    for (;;) {
      co_await Wait(0.5f);
      SceneObject& m = kit::Find("marker");
      m.SetLocalPosition(m.LocalPosition() + Vec3{1, 0, 0});
      seen.push_back(other ? other->LocalPosition().y : -1);
    }
  }
  ObjectRef other;
  std::vector<float> seen;
};

struct Side {
  World world;
  walker* w = nullptr;
  explicit Side(float y) {
    world.echo_log = false;
    world.CreateObject("marker");
    SceneObject& post = world.CreateObject("post");
    post.SetLocalPosition({0, y, 0});
    w = &world.CreateObject("walker").Add<walker>();
    w->other.id = post.Id();
  }
  float MarkerX() { return world.Find("marker")->LocalPosition().x; }
};

TEST(TwoWorlds, EachRunsOnItsOwnTimeAndReachesOnlyItsOwnObjects) {
  Side a(10), b(20);  // b is made last
  a.world.StartSequence(*a.w, "walk");
  b.world.StartSequence(*b.w, "walk");
  // a runs three times as many frames as b: 2 s against 2/3 s.
  for (int k = 0; k < 120; ++k) {
    a.world.Step(kStep);
    if (k % 3 == 0) b.world.Step(kStep);
  }
  EXPECT_EQ(a.MarkerX(), 4) << "four half-seconds of a's time";
  EXPECT_EQ(b.MarkerX(), 1) << "one half-second of b's time";
  EXPECT_EQ(a.w->seen, (std::vector<float>{10, 10, 10, 10})) << "a's field reaches a's post";
  EXPECT_EQ(b.w->seen, (std::vector<float>{20}));
}

TEST(TwoWorlds, TheWorldMadeLastGoingAwayLeavesTheOtherReachable) {
  Side a(10);
  {
    Side b(20);
    b.world.Step(kStep);
  }
  a.world.StartSequence(*a.w, "walk");
  for (int k = 0; k < 31; ++k) a.world.Step(kStep);
  EXPECT_EQ(a.MarkerX(), 1);
  EXPECT_EQ(&World::Active(), &a.world) << "between frames the scripts reach the world still there";
}

}  // namespace
}  // namespace pw
