// Two worlds side by side in one process, stepped in turn: each one's sequences wait on its own
// game time, the scripts' named lookups and object fields reach only their own objects, and each
// keeps records of its own that last across its scene loads. No world is reached by a script
// unless it runs game code or was entered.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "kit/verbs.h"
#include "platform/registry.h"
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
    w->other = ObjectRef(post);
  }
  float MarkerX() { return world.objects().Find("marker")->LocalPosition().x; }
};

TEST(TwoWorlds, EachRunsOnItsOwnTimeAndReachesOnlyItsOwnObjects) {
  Side a(10), b(20);  // b is made last
  a.world.scheduler().StartSequence(*a.w, "walk");
  b.world.scheduler().StartSequence(*b.w, "walk");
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

TEST(TwoWorlds, AFieldReadBetweenFramesReachesItsOwnWorldsObject) {
  Side a(10), b(20);  // the same objects in the same slots: the same ids in both worlds
  ASSERT_EQ(a.w->other.Id(), b.w->other.Id());
  ASSERT_NE(a.w->other.get(), nullptr);
  EXPECT_EQ(a.w->other->LocalPosition().y, 10) << "not the post of the world made last";
  b.world.Run([&] { EXPECT_EQ(a.w->other->LocalPosition().y, 10) << "nor of the world that runs"; });
  a.world.Destroy(*a.w->other.get());
  a.world.Step(kStep);
  EXPECT_FALSE(a.w->other) << "gone from its world, the field is empty";
  EXPECT_TRUE(b.w->other) << "the other world's post stays";
}

TEST(TwoWorlds, AVerbReachesOnlyTheWorldThatWasEntered) {
  Side a(10), b(20);
  EXPECT_THROW(kit::Find("marker"), std::logic_error) << "between frames no world is the scripts' world";
  {
    World::Scope outer(a.world);
    kit::SetLocalPosition("marker", {5, 0, 0});
    {
      World::Scope inner(b.world);
      kit::SetLocalPosition("marker", {7, 0, 0});
    }
    kit::SetLocalPosition("post", {0, 11, 0});  // a again once the inner scope ends
  }
  EXPECT_THROW(kit::Find("marker"), std::logic_error);
  EXPECT_EQ(a.MarkerX(), 5);
  EXPECT_EQ(b.MarkerX(), 7);
  EXPECT_EQ(a.world.objects().Find("post")->LocalPosition().y, 11);
  EXPECT_EQ(b.world.objects().Find("post")->LocalPosition().y, 20);
}

// A record a world keeps of its own; counts the ones alive to show each goes with its world.
struct Tally {
  static inline int alive = 0;  // test bookkeeping only
  Tally() { ++alive; }
  ~Tally() { --alive; }
  int taps = 0;
};

TEST(WorldState, KeptAcrossSceneLoadsOfItsWorldAndFreshInAnother) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pw_world_state_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string scene = (dir / "room.json").string();
  std::ofstream(scene) << R"({"index": 0, "name": "room", "objects": [{"name": "lamp"}]})";
  ComponentRegistry registry;
  {
    World first;
    first.echo_log = false;
    first.scenes().SetRegistry(&registry);
    ASSERT_EQ(first.scenes().LoadSceneNow(scene), "");
    first.State<Tally>().taps = 3;
    Tally* record = &first.State<Tally>();
    for (int load = 0; load < 2; ++load) {
      ASSERT_EQ(first.scenes().LoadSceneNow(scene), "");
      first.Step(kStep);
    }
    EXPECT_EQ(&first.State<Tally>(), record) << "the same record after two loads";
    EXPECT_EQ(first.State<Tally>().taps, 3);
    {
      World second;
      EXPECT_EQ(second.State<Tally>().taps, 0) << "a new world starts with a new record";
      second.State<Tally>().taps = 9;
      EXPECT_EQ(Tally::alive, 2);
    }
    EXPECT_EQ(Tally::alive, 1) << "the second world's record went with it";
    EXPECT_EQ(first.State<Tally>().taps, 3) << "untouched by the other world";
  }
  EXPECT_EQ(Tally::alive, 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pw
