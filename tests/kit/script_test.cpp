// A stage's script that waits for the child: sub-steps awaited as sequences, waits for a handler
// called by name, and the end of every wait with its component.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "kit/verbs.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

constexpr std::array<std::string_view, 3> kChoices{"red", "green", "blue"};

// A stage whose script presses twice, each press a step of its own, then takes one of three
// choices; `steps` says what ran, with the game time.
class scripted : public Component {
 public:
  PW_COMPONENT(scripted)
  static void Bind(ClassBuilder<scripted>& c) {
    c.Awaited("push");
    for (std::string_view choice : kChoices) c.Awaited(choice);
  }
  void Start() override { kit::Run(*this, script(), "script"); }

  Task script() {
    for (int press = 1; press <= 2; ++press) {
      co_await kit::Tapped("push");
      Note("tap " + std::to_string(press));
      co_await Press(press);
    }
    const size_t choice = co_await kit::Tapped(kChoices);
    Note("chose " + std::string(kChoices[choice]));
    co_await Missing();
    Note("after the missing object");
  }
  Task Press(int press) {
    co_await Wait(0.5f);
    Note("stamp " + std::to_string(press));
    co_await Settle();
  }
  Task Settle() {
    co_await Wait(0.25f);
    Note("settled");
  }
  Task Missing() {
    kit::Find("nowhere");
    co_return;
  }
  void Note(std::string what) { steps.push_back(what + " at " + std::to_string(world().Frame())); }

  std::vector<std::string> steps;
};

class Script : public ::testing::Test, public testing::WorldFixture {
 protected:
  Script() : stage(world.CreateObject("stage").Add<scripted>()) { Frames(1); }
  int64_t Frame() const { return world.Frame(); }
  std::string At(const char* what, int64_t frame) { return std::string(what) + " at " + std::to_string(frame); }
  scripted& stage;
};

TEST_F(Script, EachTapContinuesTheScriptAtOnceAndItsStepsRunInsideTheSameRun) {
  stage.CallHandler("push");
  const int64_t tap = Frame();
  EXPECT_EQ(stage.steps, std::vector<std::string>{At("tap 1", tap)}) << "the handler call ran the script on";
  // A tap while the script is inside its press step is not waited for: nothing happens.
  stage.CallHandler("push");
  Frames(30);
  EXPECT_EQ(stage.steps.back(), At("stamp 1", tap + 30)) << "the 0.5 s wait of the inner step";
  Frames(15);
  EXPECT_EQ(stage.steps.back(), At("settled", tap + 45)) << "a step of a step";
  EXPECT_EQ(stage.steps.size(), 3u) << "the tap during the press was dropped";
  EXPECT_EQ(world.scheduler().SequenceCount(), 1u) << "one run, however deep its steps";
  stage.CallHandler("push");
  EXPECT_EQ(stage.steps.back(), At("tap 2", Frame()));
}

TEST_F(Script, AWaitOnSeveralHandlersGivesThePositionOfTheOneCalled) {
  for (int press = 0; press < 2; ++press) {
    stage.CallHandler("push");
    Frames(50);
  }
  stage.CallHandler("blue");
  EXPECT_EQ(stage.steps.back(), At("chose blue", Frame()));
  // The step after it found no object: the run stops there with the log line, the script's
  // own name in it.
  EXPECT_TRUE(recorder.Logged("scripted.script: no active object named 'nowhere'; the sequence stops at this step"));
  EXPECT_EQ(world.scheduler().SequenceCount(), 0u);
  const size_t steps = stage.steps.size();
  stage.CallHandler("green");  // nothing waits any more
  EXPECT_EQ(stage.steps.size(), steps);
}

TEST_F(Script, AWaitForTheChildEndsWithItsComponent) {
  struct Case {
    const char* title;
    bool remove;  // else the object goes inactive
  } cases[] = {{"the component is removed", true}, {"its object goes inactive", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    SceneObject& o = world.CreateObject("other");
    auto& other = o.Add<scripted>();
    Frames(1);
    other.CallHandler("push");
    ASSERT_EQ(other.steps.size(), 1u);
    EXPECT_EQ(world.scheduler().SequenceCount(), 2u);
    if (c.remove)
      o.RemoveComponent(other);
    else
      o.SetActive(false);
    Frames(60);
    EXPECT_EQ(world.scheduler().SequenceCount(), 1u) << "only the first stage's script is left";
    if (!c.remove) {
      EXPECT_EQ(other.steps.size(), 1u) << "the wait went with the run";
      o.SetActive(true);
      other.CallHandler("push");
      EXPECT_EQ(other.steps.size(), 1u) << "no run waits for the tap any more";
    }
    world.Destroy(o);
    Frames(1);
  }
}

}  // namespace
}  // namespace pw
