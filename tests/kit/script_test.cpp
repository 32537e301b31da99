// A stage's script that waits for the child: sub-steps awaited as sequences, waits for a handler
// called by name or for an event of one of its parts, and the end of every wait with its run.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "kit/verbs.h"
#include "platform/event.h"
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
      co_await kit::On("push");
      Note("tap " + std::to_string(press));
      co_await Press(press);
    }
    const size_t choice = co_await kit::On(kChoices);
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

// A part with two events of its own, and a stage whose script waits for the first, takes a
// 0.5 s step, and waits again; `steps` says what ran, with the frame.
class part : public Component {
 public:
  PW_COMPONENT(part)
  static void Bind(ClassBuilder<part>&) {}
  Event dropped{*this}, lifted{*this};
};

class listener : public Component {
 public:
  PW_COMPONENT(listener)
  static void Bind(ClassBuilder<listener>& c) { c.Awaited("dropped"); }
  void Start() override { kit::Run(*this, script(), "script"); }
  Task script() {
    for (;;) {
      co_await kit::On(kit::Get<part>("part").dropped);
      steps.push_back(object().Name() + " heard at " + std::to_string(world().Frame()));
      co_await Wait(0.5f);
    }
  }
  std::vector<std::string> steps;
};

class PartEvent : public ::testing::Test, public testing::WorldFixture {
 protected:
  PartEvent()
      : the_part(world.CreateObject("part").Add<part>()),
        first(world.CreateObject("first").Add<listener>()),
        second(world.CreateObject("second").Add<listener>()) {
    Frames(1);
  }
  std::vector<std::string> Heard() const {
    std::vector<std::string> all = first.steps;
    all.insert(all.end(), second.steps.begin(), second.steps.end());
    return all;
  }

 public:  // the cases below reach in through the fixture
  part& the_part;
  listener& first;
  listener& second;
};

TEST_F(PartEvent, ARaiseContinuesEveryWaitingScriptAtOnceAndOneInItsStepDoesNotHearIt) {
  ASSERT_TRUE(world.Run([&] { return the_part.dropped.Raise(); }));
  const int64_t raised = world.Frame();
  // Inside the raise, in the order the scripts started.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"first heard at " + std::to_string(raised),
                                               "second heard at " + std::to_string(raised)}));
  Frames(10);
  EXPECT_FALSE(world.Run([&] { return the_part.dropped.Raise(); })) << "both are in their 0.5 s step";
  EXPECT_EQ(Heard().size(), 2u) << "a raise nobody waits for is not kept for later";
  Frames(30);
  EXPECT_TRUE(world.Run([&] { return the_part.dropped.Raise(); }));
  EXPECT_EQ(Heard().size(), 4u);
}

TEST_F(PartEvent, AWaitHearsOnlyItsOwnEvent) {
  struct Case {
    const char* title;
    std::function<void(PartEvent&)> tell;
  } cases[] = {
      {"another event of the same part", [](PartEvent& t) { t.the_part.lifted.Raise(); }},
      {"a handler of the stage's own by the same name", [](PartEvent& t) { t.first.CallHandler("dropped"); }},
      {"the same event of another part", [](PartEvent& t) {
         t.world.CreateObject("other part").Add<part>().dropped.Raise();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    world.Run([&] { c.tell(*this); });
    Frames(1);
    EXPECT_TRUE(Heard().empty());
  }
}

TEST_F(PartEvent, AWaitEndsWithItsRunAndOutlivesItsEventUnanswered) {
  world.Destroy(first.object());
  Frames(1);
  EXPECT_TRUE(world.Run([&] { return the_part.dropped.Raise(); })) << "the second still waits";
  EXPECT_EQ(second.steps.size(), 1u);
  Frames(40);
  // The part goes while the script waits for it; a new part of the same name has an event of
  // its own, which the old wait does not take for its own.
  world.Destroy(the_part.object());
  Frames(1);
  part& next = world.CreateObject("part").Add<part>();
  Frames(1);
  EXPECT_FALSE(world.Run([&] { return next.dropped.Raise(); }));
  EXPECT_EQ(second.steps.size(), 1u);
  EXPECT_EQ(world.scheduler().SequenceCount(), 1u) << "the wait is still there, and harmless";
}

}  // namespace
}  // namespace pw
