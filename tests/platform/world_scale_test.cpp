// The world at the size of a big scene, and its handles: a scene of 10,000 objects, each with a
// sequence, a tween and a delayed call, leaves nothing behind when the next scene is loaded; a
// handle to a removed object stays empty after its slot is reused; self-restarting sequences make
// no new frames once warm.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "kit/tween.h"
#include "platform/frame_pool.h"
#include "platform/registry.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "support/world_fixture.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

namespace fs = std::filesystem;
using testing::kStep;  // the game's fixed step

// On start: a sequence that waits long, a looping move tween, a delayed call far off.
class busy : public Component {
 public:
  PW_COMPONENT(busy)
  static void Bind(ClassBuilder<busy>& c) { c.Sequence("hold", &busy::hold).Handler("later", &busy::later); }
  void Start() override {
    world().scheduler().StartSequence(*this, "hold");
    world().GetSystem<kit::TweenRunner>().Move(object(), {.x = 5, .time = 100, .loop = kit::Loop::PingPong});
    world().scheduler().Invoke(*this, "later", 100);
  }
  Task hold() { co_await Wait(1000); }
  void later() {}
};

// A sequence that restarts itself by name after two short waits, as the machine loop does.
class looper : public Component {
 public:
  PW_COMPONENT(looper)
  static void Bind(ClassBuilder<looper>& c) { c.Sequence("again", &looper::again); }
  Task again() {
    co_await Wait(0.1f);
    co_await Wait(0.1f);
    world().scheduler().StartSequence(*this, "again");
  }
};

struct BigScene : ::testing::Test {
  World world;
  ComponentRegistry registry;
  pw::testing::OwnTempDir own{"pw-world-scale"};  // each case its own: they run at once
  fs::path dir = own.path();

  void SetUp() override {
    world.echo_log = false;
    registry.Register<busy>();
    world.scenes().SetRegistry(&registry);
    fs::create_directories(dir);
  }
  // A scene file of `n` objects under `n / 100` parents, every one with a `busy`.
  std::string WriteScene(const std::string& name, int index, int n) {
    nlohmann::json objects = nlohmann::json::array();
    for (int k = 0; k < n; ++k) {
      nlohmann::json o = {{"name", "obj" + std::to_string(k)}, {"components", {{{"class", "busy"}}}}};
      if (k % 100 != 0) o["parent"] = "obj" + std::to_string(k - k % 100);
      objects.push_back(o);
    }
    const fs::path file = dir / (name + ".json");
    std::ofstream(file) << nlohmann::json{{"index", index}, {"name", name}, {"objects", objects}}.dump();
    return file.string();
  }
};

TEST_F(BigScene, UnloadingTenThousandObjectsLeavesNothingBehind) {
  auto& tweens = world.GetSystem<kit::TweenRunner>();
  // A scene file holds at most 4,096 objects: the rest of the 10,000 are made by code in the
  // scene, under the file's objects, as scripts make theirs.
  ASSERT_EQ(world.scenes().LoadSceneNow(WriteScene("big", 0, 100)), "");
  for (int k = 100; k < 10000; ++k)
    world.CreateObject("obj" + std::to_string(k), world.objects().Find("obj" + std::to_string(k % 100))).Add<busy>();
  for (int k = 0; k < 3; ++k) world.Step(kStep);
  ASSERT_EQ(world.objects().Count(), 10000u);
  ASSERT_EQ(world.scheduler().SequenceCount(), 10000u);
  ASSERT_EQ(world.scheduler().DelayedCallCount(), 10000u);
  ASSERT_EQ(tweens.Total(), 10000);
  ASSERT_EQ(world.ComponentCount("busy"), 10000u);
  const ObjectId old_one = world.objects().Find("obj4242")->Id();

  ASSERT_EQ(world.scenes().LoadSceneNow(WriteScene("small", 1, 1)), "");
  EXPECT_EQ(world.objects().Count(), 1u);
  EXPECT_EQ(world.ComponentCount("busy"), 1u);
  EXPECT_EQ(world.objects().Get(old_one), nullptr);
  EXPECT_EQ(world.objects().Find("obj4242"), nullptr);
  world.Step(kStep);  // the one new object starts: one of each again
  EXPECT_EQ(world.scheduler().SequenceCount(), 1u);
  EXPECT_EQ(world.scheduler().DelayedCallCount(), 1u);
  EXPECT_EQ(tweens.Total(), 1);
  EXPECT_EQ(world.objects().AllObjects().size(), 1u);
  EXPECT_EQ(world.objects().Find("obj0")->Children().size(), 0u);
}

TEST_F(BigScene, RemovingEveryOtherChildKeepsTheRestInOrder) {
  ASSERT_EQ(world.scenes().LoadSceneNow(WriteScene("big", 0, 1000)), "");
  world.Step(kStep);
  SceneObject& parent = *world.objects().Find("obj100");
  for (int k = 101; k < 200; k += 2) world.Destroy(*world.objects().Find("obj" + std::to_string(k)));
  world.Step(kStep);
  ASSERT_EQ(parent.Children().size(), 49u);  // of obj101 .. obj199, the even ones stay
  for (size_t k = 0; k < parent.Children().size(); ++k)
    EXPECT_EQ(parent.Children()[k]->Name(), "obj" + std::to_string(102 + 2 * k));
  EXPECT_EQ(world.objects().Count(), 950u);
  EXPECT_EQ(world.ComponentCount("busy"), 950u);
  EXPECT_EQ(world.scheduler().SequenceCount(), 950u);
  EXPECT_EQ(world.objects().Find("obj101"), nullptr);
  EXPECT_NE(world.objects().Find("obj102"), nullptr);
  world.objects().Find("obj102")->RemoveComponent(*world.objects().Find("obj102")->Get<busy>());
  world.Step(kStep);
  EXPECT_EQ(world.ComponentCount("busy"), 949u);
  EXPECT_EQ(world.ComponentCount("no_such_class"), 0u);
}

TEST(Handles, AStaleHandleStaysEmptyAfterItsSlotIsReused) {
  World world;
  world.echo_log = false;
  SceneObject& first = world.CreateObject("first");
  const ObjectId stale = first.Id();
  world.Destroy(first);
  world.Step(kStep);
  SceneObject& second = world.CreateObject("second");
  ASSERT_EQ(second.Id().index, stale.index) << "the freed slot is taken again";
  EXPECT_NE(second.Id().generation, stale.generation);
  EXPECT_EQ(world.objects().Get(stale), nullptr);
  EXPECT_EQ(world.objects().Get(second.Id()), &second);
  ObjectRef ref(world, stale);
  EXPECT_FALSE(ref) << "a field still naming the removed object does not reach its successor";
}

TEST(FramePool, SequencesThatRestartThemselvesMakeNoNewFramesOnceWarm) {
  World world;
  world.echo_log = false;
  auto& c = world.CreateObject("ctrl").Add<looper>();
  for (int k = 0; k < 20; ++k) world.scheduler().StartSequence(c, "again");
  for (int k = 0; k < 60; ++k) world.Step(kStep);
  const uint64_t made = detail::FramesMadeFresh();
  for (int k = 0; k < 600; ++k) world.Step(kStep);  // 50 restarts of each
  EXPECT_EQ(detail::FramesMadeFresh(), made);
  EXPECT_EQ(world.scheduler().SequenceCount(), 20u);
}

}  // namespace
}  // namespace pw
