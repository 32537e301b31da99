// The frame loop: step sequences, waits, stop by name, delayed calls, removals and activation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/world.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

class Counter : public Component {
 public:
  PW_COMPONENT(Counter)
  static void Bind(ClassBuilder<Counter>& c) {
    c.Handler("bump", &Counter::bump).Sequence("steps", &Counter::steps).Field("count", &Counter::count);
  }
  void bump() { ++count; }
  Task steps() {
    log.push_back(world().Frame());
    co_await Wait(0.1f);
    log.push_back(world().Frame());
    co_await Wait(0.5f);
    log.push_back(world().Frame());
  }
  void Start() override { ++starts; }
  void Update() override { ++updates; }
  int count = 0;
  int starts = 0;
  int updates = 0;
  std::vector<int64_t> log;
};

using testing::kStep;  // the game's fixed step

void StepFrames(World& w, int frames) {
  for (int k = 0; k < frames; ++k) w.Step(kStep);
}

TEST(World, WaitsContinueInTheFirstFrameAtOrAfterTheirTime) {
  World w;
  auto& c = w.CreateObject("a").Add<Counter>();
  w.scheduler().StartSequence(c, "steps");
  ASSERT_EQ(c.log.size(), 1u) << "a sequence runs at once up to its first wait";
  StepFrames(w, 60);
  // 0.1 s is 6 frames after frame 0, then 0.5 s is 30 more.
  EXPECT_EQ(c.log, (std::vector<int64_t>{0, 6, 36}));
}

TEST(World, StopByNameEndsTheRunAtItsCurrentWait) {
  World w;
  auto& c = w.CreateObject("a").Add<Counter>();
  w.scheduler().StartSequence(c, "steps");
  StepFrames(w, 10);
  w.scheduler().StopSequence(c, "steps");
  StepFrames(w, 60);
  EXPECT_EQ(c.log, (std::vector<int64_t>{0, 6}));
  EXPECT_FALSE(w.scheduler().IsSequenceRunning(c, "steps"));
}

TEST(World, DeactivationAndRemovalEndSequences) {
  World w;
  auto& a = w.CreateObject("a");
  auto& c = a.Add<Counter>();
  w.scheduler().StartSequence(c, "steps");
  a.SetActive(false);
  StepFrames(w, 60);
  EXPECT_EQ(c.log.size(), 1u);
  EXPECT_EQ(w.objects().Find("a"), nullptr) << "inactive objects are not found by name";

  auto& b = w.CreateObject("b");
  auto& d = b.Add<Counter>();
  w.scheduler().StartSequence(d, "steps");
  ObjectId id = b.Id();
  w.Destroy(b);
  EXPECT_NE(w.objects().Get(id), nullptr) << "removal waits for the end of the frame";
  StepFrames(w, 1);
  EXPECT_EQ(w.objects().Get(id), nullptr);
  StepFrames(w, 60);
}

TEST(World, StartRunsBeforeTheFirstUpdateAlsoForComponentsAddedLater) {
  World w;
  auto& a = w.CreateObject("a");
  auto& c = a.Add<Counter>();
  EXPECT_EQ(c.starts, 0);
  StepFrames(w, 1);
  EXPECT_EQ(c.starts, 1);
  EXPECT_EQ(c.updates, 1);
  auto& late = a.Add<Counter>();
  StepFrames(w, 2);
  EXPECT_EQ(late.starts, 1);
  EXPECT_EQ(late.updates, 2);
}

TEST(World, DelayedCallRunsOnceAfterItsTime) {
  World w;
  auto& c = w.CreateObject("a").Add<Counter>();
  w.scheduler().Invoke(c, "bump", 0.5f);
  StepFrames(w, 29);
  EXPECT_EQ(c.count, 0);
  StepFrames(w, 1);
  EXPECT_EQ(c.count, 1);
  StepFrames(w, 60);
  EXPECT_EQ(c.count, 1);
}

TEST(World, ReparentingKeepsTheWorldPosition) {
  World w;
  auto& parent = w.CreateObject("p");
  parent.SetLocalPosition({2, 1, 0});
  parent.SetLocalEuler({0, 0, 90});
  parent.SetLocalScale({2, 2, 1});
  auto& child = w.CreateObject("c");
  child.SetPosition({3, 3, 0});
  child.SetParent(&parent);
  Vec3 p = child.Position();
  EXPECT_NEAR(p.x, 3, 1e-5);
  EXPECT_NEAR(p.y, 3, 1e-5);
  EXPECT_NEAR(child.LocalPosition().x, 1, 1e-5);   // (3-2, 3-1) turned back by 90 degrees, halved
  EXPECT_NEAR(child.LocalPosition().y, -0.5, 1e-5);
  EXPECT_NEAR(child.Euler().z, 0, 1e-3);
}

TEST(World, EulerAnglesReadBackInZeroTo360) {
  World w;
  auto& a = w.CreateObject("a");
  a.SetLocalEuler({0, 0, -1140});
  EXPECT_NEAR(a.LocalEuler().z, 300, 1e-3);
  a.SetLocalEuler({0, 0, 500});
  EXPECT_NEAR(a.LocalEuler().z, 140, 1e-3);
}

TEST(World, CallsThatReachNoHandlerSaySo) {
  struct Logs : WorldListener {
    void OnLog(LogLevel, const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
  } logs;
  World w;
  w.echo_log = false;
  w.AddListener(&logs);
  SceneObject& o = w.CreateObject("ctrl");
  auto& c = o.Add<Counter>();
  w.scheduler().Invoke(c, "bmup", 0.5f);  // a delayed call of a misspelt name
  StepFrames(w, 60);
  EXPECT_EQ(o.SendHandler("bump"), 1);
  EXPECT_EQ(o.SendHandler("pmub"), 0);  // what a tap button or a tween completion does
  EXPECT_EQ(c.count, 1);
  ASSERT_EQ(logs.lines.size(), 2u);
  EXPECT_NE(logs.lines[0].find("'bmup'"), std::string::npos) << logs.lines[0];
  EXPECT_NE(logs.lines[1].find("object 'ctrl': no component has a handler 'pmub'"), std::string::npos) << logs.lines[1];
  w.RemoveListener(&logs);
}

// A full-screen ad over the game: the scene stands still and goes on from where it stopped; the
// cover's own objects run; frames and the run clock go on.
TEST(World, UnderACoverTheSceneStandsStillAndGoesOnWhereItStopped) {
  World w;
  auto& c = w.CreateObject("a").Add<Counter>();
  SceneObject& cover = w.CreateObject("ad_panel");
  auto& on_cover = w.CreateObject("ad_close", &cover).Add<Counter>();
  w.Step(kStep);
  w.scheduler().StartSequence(c, "steps");                 // waits 0.1 s, then 0.5 s
  w.scheduler().Invoke(c, "bump", 0.3f);                   // a delayed call due at 0.3 s of play
  const int updates = c.updates;
  const double t0 = w.Time();
  w.CoverScene(cover.Id());  // between frames: the next frame begins covered
  auto& late = w.CreateObject("late").Add<Counter>();  // added under the cover: starts after it
  StepFrames(w, 60 * 20);                       // the child leaves the ad up for 20 s
  EXPECT_EQ(w.Time(), t0) << "game time stands still";
  EXPECT_NEAR(w.RunTime(), t0 + 20, 1e-3) << "the run clock goes on";
  EXPECT_EQ(w.DeltaTime(), 0.0f);
  EXPECT_EQ(c.log.size(), 1u) << "the sequence waits";
  EXPECT_EQ(c.count, 0) << "the delayed call waits";
  EXPECT_EQ(c.updates, updates) << "no per-frame hook under the cover";
  EXPECT_EQ(late.starts, 0);
  EXPECT_GE(on_cover.updates, 60 * 20 - 1) << "the cover's own objects run";
  w.scenes().LoadScene(7);  // a load asked for under the cover
  w.Step(kStep);
  EXPECT_EQ(w.scenes().SceneIndex(), -1) << "waits too";

  w.UncoverScene();
  w.Step(kStep);
  EXPECT_EQ(late.starts, 1);
  // From here on, each step is due in play time as if the ad had never been up.
  while (w.Time() < t0 + 0.1 - 1e-6) w.Step(kStep);
  w.Step(kStep);
  EXPECT_EQ(c.log.size(), 2u);
  while (w.Time() < t0 + 0.3 + 1e-6) w.Step(kStep);
  w.Step(kStep);
  EXPECT_EQ(c.count, 1);
}

// The frame in which a cover begins runs to its end, the one in which it goes stands still: the
// game sees the same frames at the same game times as if no ad had been up.
class Coverer : public Component {
 public:
  PW_COMPONENT(Coverer)
  static void Bind(ClassBuilder<Coverer>&) {}
  void Update() override {
    if (cover_now) world().CoverScene(world().CreateObject("ad_panel").Id());
    cover_now = false;
  }
  bool cover_now = false;
};

TEST(World, TheFrameInWhichACoverBeginsRunsToItsEnd) {
  World w;
  auto& c = w.CreateObject("a").Add<Counter>();
  auto& coverer = w.CreateObject("b").Add<Coverer>();
  w.Step(kStep);
  w.scheduler().Invoke(c, "bump", kStep * 0.5f);  // due in the next frame
  coverer.cover_now = true;
  const int updates = c.updates;
  w.Step(kStep);  // the cover begins in this frame's updates
  EXPECT_TRUE(w.SceneCovered());
  EXPECT_EQ(c.count, 1) << "its delayed calls still ran";
  EXPECT_EQ(c.updates, updates + 1);
  const double t = w.Time();
  StepFrames(w, 10);
  EXPECT_EQ(c.updates, updates + 1);
  EXPECT_EQ(w.Time(), t);
  w.UncoverScene();
  w.Step(kStep);
  EXPECT_EQ(c.updates, updates + 2);
  EXPECT_NEAR(w.Time(), t + kStep, 1e-9);
}

}  // namespace
}  // namespace pw
