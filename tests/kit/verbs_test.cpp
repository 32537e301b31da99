// The scripting verbs' failure rule, the machine loop, the celebration and the stage-start ad request.

#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/ad_request.h"
#include "kit/machine_loop.h"
#include "kit/verbs.h"
#include "platform/audio.h"
#include "platform/particles.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

// A stage controller with a handler and two sequences that show hints and play sounds.
class stage : public Component {
 public:
  PW_COMPONENT(stage)
  static void Bind(ClassBuilder<stage>& c) {
    c.Handler("push", &stage::push)
        .Sequence("hints", &stage::hints)
        .Sequence("ticker", &stage::ticker)
        .Sequence("machine_loop", &stage::machine_loop)
        .Handler("celebrations", &stage::celebrations)
        .Sequence("finish", &stage::finish);
  }
  void push() {
    ++pushes;
    kit::ShowHint("ind_push");
    ++after_hint;
  }
  Task hints() {
    kit::ShowHint("ind1");
    co_await Wait(0.5f);
    kit::ShowHint("ind_missing");
    reached_end = true;
  }
  Task ticker() {
    for (;;) {
      ++ticks;
      co_await Wait(0.1f);
    }
  }
  Task machine_loop() { return kit::MachineLoop(*this, kit::MachineSound::EveryPass); }
  void celebrations() { kit::Celebrate(); }
  Task finish() { return kit::CelebrateThenNext(); }
  int pushes = 0, after_hint = 0, ticks = 0;
  bool reached_end = false;
};

class Verbs : public ::testing::Test, public testing::WorldFixture {
 protected:
  // Creates the objects the verbs look up by name. "ind1" starts at scale zero, so a hint that was
  // shown can be told from one that was not: ShowHint leaves it at {1, 1, 0}.
  Verbs() : self(world.CreateObject("ctrl").Add<stage>()) {
    world.CreateObject("ind1").SetLocalScale({0, 0, 0});
    for (const char* s : {"machine_s", "task_s"}) world.CreateObject(s).Add<SoundSource>();
    world.CreateObject("taskparticles").Add<ParticleEmitter>();
    world.CreateObject("bar1");
  }
  stage& self;
};

TEST_F(Verbs, AMissingObjectStopsThatHandlerAtThatStepAndLogsIt) {
  self.CallHandler("push");
  EXPECT_EQ(self.pushes, 1);
  EXPECT_EQ(self.after_hint, 0) << "nothing after the failed lookup runs";
  EXPECT_TRUE(recorder.Logged("stage.push: no active object named 'ind_push'"));
}

TEST_F(Verbs, AMissingObjectStopsOnlyThatSequence) {
  world.scheduler().StartSequence(self, "hints");
  world.scheduler().StartSequence(self, "ticker");
  EXPECT_EQ(world.objects().Find("ind1")->LocalScale(), (Vec3{1, 1, 0}));
  Until(1.0);
  EXPECT_FALSE(self.reached_end);
  EXPECT_FALSE(world.scheduler().IsSequenceRunning(self, "hints"));
  EXPECT_TRUE(recorder.Logged("stage.hints: no active object named 'ind_missing'"));
  EXPECT_TRUE(world.scheduler().IsSequenceRunning(self, "ticker")) << "the other sequence goes on";
  EXPECT_GE(self.ticks, 10);
}

TEST_F(Verbs, AnInactiveObjectIsNotFound) {
  world.objects().Find("ind1")->SetActive(false);
  World::Scope scope(world);
  EXPECT_THROW(kit::ShowHint("ind1"), ScriptStop);
}

TEST_F(Verbs, CalledWhileNoWorldRunsAVerbSaysHowToEnterOne) {
  try {
    kit::ShowHint("ind1");
    ADD_FAILURE() << "a verb with no world running went through";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("World::Scope"), std::string::npos) << e.what();
  }
  EXPECT_EQ(world.objects().Find("ind1")->LocalScale(), (Vec3{0, 0, 0})) << "nothing was touched";
  world.Run([] { kit::ShowHint("ind1"); });
  EXPECT_EQ(world.objects().Find("ind1")->LocalScale(), (Vec3{1, 1, 0})) << "entered, it reaches the world";
}

TEST_F(Verbs, TheMachineLoopFlipsTheBarEveryTenthOfASecondAndRestartsTheHum) {
  World::Scope scope(world);
  kit::StartMachineLoop(self);
  kit::StartMachineLoop(self);  // already running: no second loop
  auto bar_x = [&] { return world.objects().Find("bar1")->LocalScale().x; };
  EXPECT_EQ(bar_x(), 1);
  struct Row {
    double t;
    float x;
  } rows[] = {{0.05, 1}, {0.1, -1}, {0.15, -1}, {0.2, 1}, {0.3, -1}, {0.4, 1}};
  for (const Row& r : rows) {
    Until(r.t);
    EXPECT_EQ(bar_x(), r.x) << "at " << r.t << " s";
  }
  size_t plays = std::count(recorder.events.begin(), recorder.events.end(), "sound machine_s play");
  EXPECT_EQ(plays, 3u) << "one play per 0.2 s pass, at 0, 0.2 and 0.4 s";
  kit::StopMachineLoop(self);
  Until(0.5);
  float kept = bar_x();
  Until(1.0);
  EXPECT_EQ(bar_x(), kept) << "bar1 keeps the scale it had";
  EXPECT_FALSE(world.scheduler().IsSequenceRunning(self, "machine_loop"));
}

TEST_F(Verbs, TheCelebrationPlaysParticlesThenSound) {
  self.CallHandler("celebrations");
  // The whole event list is compared, so an extra event or the reverse order fails as well.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"particles taskparticles play", "sound task_s play"}));
}

TEST_F(Verbs, AStageThatNothingFollowsInTheFactorysOrderCelebratesAndStopsThereNamingTheTable) {
  // The world has loaded no scene of the order: its scene is nameless.
  world.scheduler().StartSequence(self, "finish");
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"particles taskparticles play", "sound task_s play"}));
  Until(2.4);
  EXPECT_FALSE(recorder.Logged("nothing follows"));
  Until(2.6);
  EXPECT_TRUE(recorder.Logged("stage.finish: nothing follows scene '' in the factory's order (kit/factory_flow.cpp)"));
  EXPECT_FALSE(world.scheduler().IsSequenceRunning(self, "finish"));
}

// Records the name of each placement call in order, so one vector comparison checks which calls
// came, how often and in what sequence.
struct FakeAds : kit::AdPlacements {
  std::vector<std::string> calls;
  void CallHeron() override { calls.push_back("CallHeron"); }
  void Heron_Tern() override { calls.push_back("Heron_Tern"); }
  void Tern_Heron() override { calls.push_back("Tern_Heron"); }
  void TernInterstitial() override { calls.push_back("TernInterstitial"); }
  void RewardVideo() override { calls.push_back("RewardVideo"); }
  void RemoveBanner() override { calls.push_back("RemoveBanner"); }
};

TEST(StageAd, AskedOnlyOfTheRunningWorldsAdManagerWhenItExists) {
  testing::WorldFixture here, there;
  FakeAds ads, other;
  // The other world gets its manager first. If the manager were shared between worlds, the request
  // made before this world has one would land in `other`.
  kit::SetAdManager(there.world, &other);
  World::Scope scope(here.world);
  kit::RequestStageAd(kit::StageAd::CallHeron);  // none in this world: nothing happens
  kit::SetAdManager(here.world, &ads);
  kit::RequestStageAd(kit::StageAd::CallHeron);
  kit::RequestStageAd(kit::StageAd::Heron_Tern);
  kit::ClearAdManager(here.world, &other);  // not this world's: it stays
  kit::RequestStageAd(kit::StageAd::Heron_Tern);
  kit::ClearAdManager(here.world, &ads);
  kit::RequestStageAd(kit::StageAd::CallHeron);
  // Five requests were made and three arrive: the first came before a manager was set, and the
  // last after ClearAdManager was given the matching pointer.
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"CallHeron", "Heron_Tern", "Heron_Tern"}));
  EXPECT_TRUE(other.calls.empty()) << "the other world's ad manager hears nothing of this one's stages";
  EXPECT_EQ(kit::AdManager(there.world), &other);
}

}  // namespace
}  // namespace pw
