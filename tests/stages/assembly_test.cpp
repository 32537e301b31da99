// Assembly played on the real scene file through a finger on its buttons only; the checks read
// which button is live, what has popped in, the game state and the timeline at game times.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "effects/arrow_effect.h"
#include "effects/button_effect.h"
#include "effects/left_arrow_effect.h"
#include "kit/tween.h"
#include "platform/box_shape.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "shell/game_manager.h"
#include "shell/tap_recorder.h"
#include "stages/assembly.h"
#include "support/stage_fixture.h"

namespace pw {
namespace {

using namespace assembly_chain;

using testing::kFrame;
using testing::kSlack;
constexpr double kLive = 1.1;  // btn1 takes its first tap

class Assembly : public testing::StageFixture {
 protected:
  Assembly() : StageFixture(-1) {
    world.AddListener(&taps_);  // as the game does: a completed press leaves its number in `i`
  }
  ~Assembly() override {
    world.RemoveListener(&taps_);
  }
  void Load() { StageFixture::Load(8); }
  float ScaleX(std::string_view name) { return Obj(name).LocalScale().x; }

  // Waits until the button is enabled and at rest where the finger can reach it, then taps it.
  double TapWhenLive(std::string_view name, double timeout = 6) {
    const double end = world.Time() + timeout;
    while (!Reachable(name) && world.Time() < end) world.Step(testing::kStep);
    EXPECT_TRUE(Reachable(name)) << name << " never became live";
    ExpectClearOfTheStrips(name);
    return Tap(name);
  }
  // A live target lies wholly outside the banner strip at the bottom and the strip at the top.
  void ExpectClearOfTheStrips(std::string_view name) {
    WorldBox2D box = Obj(name).Get<BoxShape2D>()->WorldBox();
    float hx = std::abs(box.half_x.x) + std::abs(box.half_y.x), hy = std::abs(box.half_x.y) + std::abs(box.half_y.y);
    bool over_strip_x = box.center.x + hx > -2.7f && box.center.x - hx < 2.7f;
    EXPECT_FALSE(over_strip_x && box.center.y - hy < -2.1f) << name << " reaches into the banner strip";
    EXPECT_FALSE(over_strip_x && box.center.y + hy > 2.1f) << name << " reaches into the top strip";
  }
  bool Reachable(std::string_view name) {
    TapButton& b = Button(name);
    if (!b.enabled || b.Held()) return false;
    Vec3 c = Obj(name).Get<BoxShape2D>()->WorldBox().center;
    return InDesignArea(c) && world.GetSystem<PointerInput>().HitTest(c) == Obj(name).Get<BoxShape2D>();
  }
  static bool InDesignArea(Vec3 c) {
    return std::abs(c.x) < Camera::kDesignHalfWidth && std::abs(c.y) < Camera::kDesignHalfHeight;
  }
  // Not moving now (a bar that has arrived, or left).
  bool AtRest(std::string_view name) { return Tweens().Count(Obj(name), kit::TweenKind::Move) == 0; }
  // Every button of a choice bar lies wholly beyond the right edge of the widest view.
  bool BarOutOfView(const std::array<Choice, 5>& bar) {
    for (const Choice& c : bar) {
      WorldBox2D box = Obj(c.handler).Get<BoxShape2D>()->WorldBox();
      if (box.center.x - (std::abs(box.half_x.x) + std::abs(box.half_y.x)) <= Camera::kMaxHalfWidth) return false;
    }
    return true;
  }
  // Every button of a choice bar stands in the design area where a finger reaches it.
  bool BarInReach(const std::array<Choice, 5>& bar) {
    for (const Choice& c : bar)
      if (!Reachable(c.handler)) return false;
    return true;
  }
  // Taps the chain from btn1 through btn13; returns the time of the btn13 tap.
  double BuildFrame() {
    Until(kLive);
    for (size_t k = 0; k < kParts.size(); ++k) {
      TapWhenLive(kParts[k].button);
      if (kParts[k].button == "btn7") TapWhenLive("next_btn");
    }
    return TapWhenLive("btn13");
  }
  // The part buttons, next button and btn13 that take a tap now.
  std::set<std::string> LiveChain() {
    std::set<std::string> live;
    for (const PartStep& s : kParts)
      if (Button(s.button).enabled) live.insert(std::string(s.button));
    for (const char* b : {"next_btn", "btn13"})
      if (Button(b).enabled) live.insert(b);
    return live;
  }


 private:
  TapRecorder taps_{world};
};

TEST_F(Assembly, TheFirstButtonComesAliveAfterTheTraySlidesIn) {
  GameManager::Instance(world).tyres = 3;  // from an earlier game
  Load();
  Frames(1);
  EXPECT_EQ(GameManager::Instance(world).tyres, 0) << "reset when the scene starts";
  Until(1.0);
  Tap("btn1");  // too early: the button is still disabled
  EXPECT_FALSE(Shown("c1"));
  EXPECT_TRUE(recorder.events.empty() || recorder.events.back().rfind("tap", 0) != 0);
  Until(kLive - 2 * kFrame);
  EXPECT_TRUE(LiveChain().empty());
  Until(kLive + kSlack);
  EXPECT_EQ(LiveChain(), (std::set<std::string>{"btn1"}));
  EXPECT_NE(Obj("btn1").Get<ButtonEffect>(), nullptr);
  // The bar has come to rest with every button of the first set in the design area.
  EXPECT_TRUE(AtRest("lower_bar"));
  for (std::string_view b : kFirstSet) EXPECT_TRUE(InDesignArea(Obj(b).Get<BoxShape2D>()->WorldBox().center)) << b;
}

TEST_F(Assembly, EachPartButtonPopsItsPartAndHandsOnToTheNext) {
  Load();
  Until(kLive);
  for (size_t k = 0; k < kParts.size(); ++k) {
    const PartStep& s = kParts[k];
    SCOPED_TRACE(std::string(s.button) + " -> " + std::string(s.part));
    if (s.button == "btn9") TapWhenLive("next_btn");
    ASSERT_FALSE(Reachable(s.button) && LiveChain() != std::set<std::string>{std::string(s.button)});
    const double tap = TapWhenLive(s.button);
    EXPECT_EQ(LiveChain(), (std::set<std::string>{std::string(s.next)})) << "exactly one live button";
    EXPECT_GE(Tweens().PausedCount(Obj(s.button)), 1) << "the tapped button stands still";
    EXPECT_EQ(GameManager::Instance(world).i, Button(s.button).i);
    // Only this part pops in, over 0.75 s; those of the earlier taps stay.
    Until(tap + 0.75 + kSlack);
    EXPECT_EQ(Obj(s.part).LocalScale(), (Vec3{1, 1, 0})) << "popped in, z unchanged";
    for (size_t j = 0; j < kParts.size(); ++j)
      EXPECT_EQ(Shown(kParts[j].part), j <= k) << kParts[j].part;
    // The next button is marked: btn10 breathes, next_btn wobbles, breathes and bobs, the rest wobble.
    SceneObject& next = Obj(s.next);
    const bool wobble = next.Get<ButtonEffect>() != nullptr, breathe = next.Get<ArrowEffect>() != nullptr;
    const bool bob = next.Get<LeftArrowEffect>() != nullptr;
    switch (s.mark) {
      case Mark::Wobble: EXPECT_TRUE(wobble && !breathe && !bob); break;
      case Mark::Breathe: EXPECT_TRUE(!wobble && breathe && !bob); break;
      case Mark::NextButton:
        EXPECT_TRUE(wobble && breathe && bob);
        EXPECT_EQ(Tweens().Count(next, kit::TweenKind::Rotate) + Tweens().Count(next, kit::TweenKind::Scale) +
                      Tweens().Count(next, kit::TweenKind::Move),
                  3)
            << "a wobble, a breath and a bob at once";
        EXPECT_EQ(next.Get<SpriteRenderer>()->color.a, 1) << "no longer dimmed";
        break;
    }
  }
  EXPECT_EQ(LiveChain(), (std::set<std::string>{"btn13"}));
}

TEST_F(Assembly, APoppedInButtonDoesNothingBeforeItsTurn) {
  Load();
  Until(kLive);
  for (int k = 0; k < 7; ++k) TapWhenLive(kParts[k].button);
  const double swap = TapWhenLive("next_btn");
  Until(swap + 4.1 + kSlack);
  ASSERT_EQ(LiveChain(), (std::set<std::string>{"btn9"}));
  // Every button of the second set is on the tray now, but only btn9 takes a tap.
  const int taps_before = GameManager::Instance(world).i;
  for (const char* early : {"btn13", "btn8", "btn12", "btn10"}) {
    SCOPED_TRACE(early);
    ASSERT_TRUE(Shown(early));
    Tap(early);
    EXPECT_EQ(LiveChain(), (std::set<std::string>{"btn9"}));
    EXPECT_EQ(GameManager::Instance(world).i, taps_before) << "no press completed";
  }
  Until(world.Time() + 1);
  for (const char* part : {"c11", "c10", "c12", "c4"}) EXPECT_FALSE(Shown(part)) << part;
  EXPECT_TRUE(BarOutOfView(kTyres)) << "the tyres wait out of view";
}

TEST_F(Assembly, TheNextButtonSwapsTheSetsOnTime) {
  Load();
  Until(kLive);
  for (int k = 0; k < 7; ++k) TapWhenLive(kParts[k].button);
  const double tap = TapWhenLive("next_btn");
  EXPECT_TRUE(LiveChain().empty());
  struct Moment {
    double after;  // seconds after the tap
    const char* object;
    bool shown_before, shown_after;
  };
  const Moment moments[] = {
      {0.5, "next_btn", true, false}, {0.6, "btn1", true, false},
      {0.7, "btn8", false, true},     {1.3, "btn9", false, true}, {1.9, "btn10", false, true},
      {2.5, "btn12", false, true},    {3.1, "btn13", false, true},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(std::string(m.object) + " at " + std::to_string(m.after) + " s");
    Until(tap + m.after - kFrame);
    EXPECT_EQ(Shown(m.object), m.shown_before);
    Until(tap + m.after + kSlack);
    EXPECT_EQ(Shown(m.object), m.shown_after);
  }
  Until(tap + 4.1 - kFrame);
  EXPECT_TRUE(LiveChain().empty());
  Until(tap + 4.1 + kSlack);
  EXPECT_EQ(LiveChain(), (std::set<std::string>{"btn9"}));
  EXPECT_NE(Obj("btn9").Get<ButtonEffect>(), nullptr);
  for (const char* b : {"btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "btn7", "next_btn"})
    EXPECT_EQ(Obj(b).LocalScale(), (Vec3{0, 0, 0})) << b;
  for (int k = 0; k < 7; ++k) EXPECT_TRUE(Shown(kParts[k].part)) << kParts[k].part << " stays";
}

TEST_F(Assembly, TheChosenTyreAndBottleGoOnTheBicycleAndIntoTheGameState) {
  struct Case {
    int tyre, bottle;  // rows of the tables
    int earlier_bottles;
  } cases[] = {{2, 3, 2}, {0, 4, 0}, {4, 0, 5}};
  for (const Case& c : cases) {
    const Choice& tyre = kTyres[c.tyre];
    const Choice& bottle = kBottles[c.bottle];
    SCOPED_TRACE(std::string(tyre.handler) + " and " + std::string(bottle.handler));
    GameManager::Instance(world).bottles = c.earlier_bottles;
    if (!world.objects().AllObjects().empty()) {
      for (SceneObject* o : world.objects().AllObjects()) world.Destroy(*o);
      Frames(1);
    }
    loads.clear();
    Load();
    const double start = world.Time();
    const double btn13 = BuildFrame();
    // The tyre bar arrives 0.5 s to 1.25 s after the tap; until a tyre is chosen, none.
    Until(btn13 + 1.25 + kSlack);
    EXPECT_TRUE(AtRest("tyr_bar"));
    EXPECT_TRUE(BarInReach(kTyres)) << "every tyre can be tapped";
    EXPECT_TRUE(BarOutOfView(kBottles)) << "the bottles wait";
    EXPECT_EQ(GameManager::Instance(world).tyres, 0);
    const double tyre_tap = TapWhenLive(tyre.handler);
    EXPECT_EQ(GameManager::Instance(world).tyres, tyre.value);
    EXPECT_EQ(GameManager::Instance(world).bottles, c.earlier_bottles) << "kept until a bottle is tapped";
    // The bottle bar comes in from 1.3 s to 2.05 s after the tyre tap, as the tyre bar has left.
    Until(tyre_tap + 2.05 + kSlack);
    EXPECT_TRUE(AtRest("tyr_bar") && AtRest("bottle_bar"));
    EXPECT_TRUE(BarOutOfView(kTyres)) << "the tyre bar has left";
    EXPECT_TRUE(BarInReach(kBottles)) << "every bottle can be tapped";
    const double bottle_tap = TapWhenLive(bottle.handler);
    EXPECT_EQ(GameManager::Instance(world).bottles, bottle.value);
    Until(bottle_tap + 3.5 + kSlack);
    std::set<std::string> on_bike;
    for (int k = 1; k <= 5; ++k) {
      std::string d = std::to_string(k);
      for (std::string n : {"t" + d, "t" + d + d, "b" + d})
        if (Shown(n)) on_bike.insert(n);
    }
    std::set<std::string> expected{std::string(tyre.shows[0]), std::string(tyre.shows[1]), std::string(bottle.shows[0])};
    EXPECT_EQ(on_bike, expected);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].index, 9);
    EXPECT_NEAR(loads[0].t - bottle_tap, 3.5, kSlack);
    EXPECT_GE(bottle_tap - start, kLive + 4.1 + 1.25 + 2.05) << "the waits of the chain alone";
    world.Quit(0);  // (a later case loads the scene again)
  }
}

TEST_F(Assembly, TheFirstTyreAndTheFirstBottleDecide) {
  Load();
  const double btn13 = BuildFrame();
  Until(btn13 + 1.3);
  const double first = TapWhenLive("tyr2");
  // A second tyre before the bar has left changes nothing: the bar's buttons take no more taps.
  const int i_after_first = GameManager::Instance(world).i;
  Tap("tyr5");
  Until(first + 0.3);
  Tap("tyr1");
  EXPECT_EQ(GameManager::Instance(world).tyres, 2);
  EXPECT_EQ(GameManager::Instance(world).i, i_after_first) << "no second press completed";
  Until(first + 2.05 + kSlack);
  for (const char* t : {"t1", "t11", "t5", "t55"}) EXPECT_FALSE(Shown(t)) << t;
  EXPECT_TRUE(Shown("t2") && Shown("t22"));

  const double bottle = TapWhenLive("white_b");
  Tap("yellow_b");
  Until(bottle + 0.4);
  Tap("red_b");
  EXPECT_EQ(GameManager::Instance(world).bottles, 2);
  Until(bottle + 3.5 + kSlack);
  EXPECT_FALSE(Shown("b5"));
  EXPECT_FALSE(Shown("b1"));
  int parties = 0;
  for (const std::string& e : recorder.events) parties += e == "particles taskparticles play";
  EXPECT_EQ(parties, 1) << "one celebration";
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_NEAR(loads[0].t - bottle, 3.5, kSlack);
  // The handlers themselves ignore a repeat call, whoever makes it.
  auto& stage = *Obj("assembly").Get<assembly>();
  stage.CallHandler("tyr3");
  stage.CallHandler("blue_b");
  EXPECT_EQ(GameManager::Instance(world).tyres, 2);
  EXPECT_EQ(GameManager::Instance(world).bottles, 2);
}

TEST_F(Assembly, EveryButtonOfTheSceneReachesAHandlerOfItsTarget) {
  Load();
  int buttons = 0;
  for (SceneObject* o : world.objects().AllObjects()) {
    auto* b = o->Get<TapButton>();
    if (!b) continue;
    ++buttons;
    SCOPED_TRACE(o->Name());
    ASSERT_TRUE(b->target) << "no target";
    bool found = false;
    for (auto& c : b->target->Components()) found = found || c->Class().FindHandler(b->handler);
    EXPECT_TRUE(found) << "handler '" << b->handler << "' is on no component of " << b->target->Name();
    EXPECT_GE(o->Get<BoxShape2D>()->size.x, 0.8f) << "big enough for a small finger";
  }
  EXPECT_EQ(buttons, 12 + 1 + 5 + 5) << "twelve part buttons, the next button, five tyres, five bottles";
  for (const char* b : {"btn8", "btn9", "btn10", "btn12", "btn13"}) EXPECT_EQ(ScaleX(b), 0) << b << " pops in later";
  for (const char* b : {"btn1", "next_btn", "btn13"}) EXPECT_FALSE(Button(b).enabled) << b;
  for (const Choice& t : kTyres) EXPECT_TRUE(Button(t.handler).enabled) << "the bar keeps it out of reach";
}

TEST_F(Assembly, RandomTapsAnywhereNeverBreakTheChain) {
  // A child taps all over the screen with one, two or three fingers; afterwards the chain is
  // finished from wherever it stands, and the stage ends exactly as it should.
  for (uint64_t seed : {7u, 8u, 9u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    if (!world.objects().AllObjects().empty()) {
      for (SceneObject* o : world.objects().AllObjects()) world.Destroy(*o);
      Frames(1);
    }
    loads.clear();
    GameManager::Instance(world).bottles = 0;
    Load();
    Random dice(seed);
    auto& pointer = world.GetSystem<PointerInput>();
    const double monkey_end = world.Time() + 25;
    while (world.Time() < monkey_end && loads.empty()) {
      int id = dice.Range(0, 3);
      Vec3 at{dice.Range(-5.3f, 5.3f), dice.Range(-3.0f, 3.0f), 0};
      pointer.Press(id, at);
      Frames(dice.Range(1, 4));
      pointer.Move(id, {at.x + dice.Range(-0.5f, 0.5f), at.y + dice.Range(-0.5f, 0.5f), 0});
      Frames(dice.Range(0, 3));
      pointer.Release(id, at);
      Frames(dice.Range(1, 6));
    }
    pointer.Release(0, {});
    pointer.Release(1, {});
    pointer.Release(2, {});
    Frames(30);
    // Finish: the live chain button, else the tyre or the bottle when its bar is in.
    const double end = world.Time() + 40;
    while (loads.empty() && world.Time() < end) {
      bool tapped = false;
      for (const PartStep& p : kParts)
        if (!tapped && Reachable(p.button)) tapped = (Tap(p.button), true);
      for (const char* b : {"next_btn", "btn13", "tyr3", "blue_b"})
        if (!tapped && Reachable(b)) tapped = (Tap(b), true);
      if (!tapped) Frames(1);
    }
    ASSERT_EQ(loads.size(), 1u) << "the stage never stalls";
    EXPECT_EQ(loads[0].index, 9);
    const int t = GameManager::Instance(world).tyres, b = GameManager::Instance(world).bottles;
    ASSERT_TRUE(t >= 1 && t <= 5 && b >= 1 && b <= 5) << t << ", " << b;
    std::set<std::string> on_bike;
    for (int k = 1; k <= 5; ++k) {
      std::string d = std::to_string(k);
      for (std::string n : {"t" + d, "t" + d + d, "b" + d})
        if (Shown(n)) on_bike.insert(n);
    }
    const std::string td = std::to_string(t);
    EXPECT_EQ(on_bike, (std::set<std::string>{"t" + td, "t" + td + td, "b" + std::to_string(b)}))
        << "what is on the bicycle is what the game state says";
    for (const PartStep& p : kParts) EXPECT_TRUE(Shown(p.part)) << p.part;
    for (const std::string& line : recorder.logs)
      EXPECT_EQ(line.find("stops at this step"), std::string::npos) << line;
    world.Quit(0);
  }
}

}  // namespace
}  // namespace pw
