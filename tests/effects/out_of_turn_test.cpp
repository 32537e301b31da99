// A touch on a part button whose turn has not come gets an answer in assembly: the live button
// wobbles and a soft sound plays; the touched one stays as it was. A touch on the live button, on
// the picture, or while no button is live, is answered by nothing of this.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effects/out_of_turn.h"
#include "support/stage_fixture.h"

namespace pw::testing {
namespace {

class OutOfTurnInAssembly : public StageFixture {
 protected:
  OutOfTurnInAssembly() : StageFixture(8) {}
  StageEvents events{world};
  OutOfTurn& Answer() { return *Obj("out_of_turn").Get<OutOfTurn>(); }
  // The largest step of the button's scale away from its rest over the next `seconds`.
  float Wobble(std::string_view button, double seconds) {
    const Vec3 rest = Obj(button).LocalScale();
    float most = 0;
    const double end = world.Time() + seconds;
    while (world.Time() < end) {
      world.Step(kStep);
      most = std::max(most, std::fabs(Obj(button).LocalScale().x - rest.x));
    }
    return most;
  }
  void AwaitLive(std::string_view button, double limit = 10) {
    const double end = world.Time() + limit;
    while (!Button(button).enabled && world.Time() < end) world.Step(kStep);
    ASSERT_TRUE(Button(button).enabled) << button;
    Frames(2);
  }
};

TEST_F(OutOfTurnInAssembly, ThePartWhoseTurnItIsAnswersATouchOnAnother) {
  struct Case {
    const char* touched;
    bool answered;
    const char* why;
  } cases[] = {
      {"btn3", true, "a part further down the chain"},
      {"btn7", true, "the last of the set"},
      {"next_btn", true, "the dimmed next button"},
      {"btn1", false, "the live part itself is a tap"},
      {"c1", false, "not a button of the chain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.touched) + ": " + c.why);
    Load(8);
    AwaitLive("btn1");
    const int before = Answer().Answers();
    const size_t sounds = events.Times("nudge_s", "play").size();
    Tap(c.touched);
    EXPECT_EQ(Answer().Answers() - before, c.answered ? 1 : 0);
    EXPECT_EQ(events.Times("nudge_s", "play").size() - sounds, c.answered ? 1u : 0u);
    if (c.answered) {
      EXPECT_GT(Wobble("btn1", OutOfTurn::kWobbleTime), 0.05f) << "the live part wobbles";
      EXPECT_TRUE(Button("btn1").enabled) << "and is still the one to tap";
      EXPECT_FALSE(Button(c.touched).enabled) << "the touched one stays off";
    }
  }
}

TEST_F(OutOfTurnInAssembly, NothingAnswersWhileNoPartIsLive) {
  Frames(10);  // the bar is still sliding in: no part is live yet
  ASSERT_FALSE(Button("btn1").enabled);
  Tap("btn2");
  EXPECT_EQ(Answer().Answers(), 0);
  EXPECT_TRUE(events.Times("nudge_s", "play").empty());
}

TEST_F(OutOfTurnInAssembly, TheSecondSetAnswersTheSameWay) {
  AwaitLive("btn1");
  for (const char* b : {"btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "btn7", "next_btn"}) TapWhenReady(b);
  AwaitLive("btn9");
  Tap("btn13");
  EXPECT_EQ(Answer().Answers(), 1);
  EXPECT_GT(Wobble("btn9", OutOfTurn::kWobbleTime), 0.05f) << "btn9 is the live one now";
}

}  // namespace
}  // namespace pw::testing
