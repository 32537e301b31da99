// Painting played on the real scene file through pointer input only: taps on the colour and style
// buttons, presses and releases on the painter. The checks read the timeline (sounds, particles,
// log lines, the scene load request) and the layers' alpha frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/components.h"
#include "effects/hold_hand.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "shell/chosen_colour.h"
#include "shell/game_manager.h"
#include "shell/scene_table.h"
#include "stages/painter.h"
#include "support/game_scenes.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

using testing::kStep;
using testing::kSlack;  // waits end in the first frame at or after their time

// The colours as the game keeps them: button (and handler), code, layer and spray.
using ColourRow = PaintColour;
constexpr const auto& kColours = kPaintColours;
std::string Str(std::string_view s) { return std::string(s); }
// What a press of the colour adds at once.
float PressAmount(const ColourRow& c) { return static_cast<float>(painter::PressSteps(c.code)) * painter::kStepPerFrame; }

class Painting : public ::testing::Test, public testing::WorldFixture {
 protected:
  Painting() {
    testing::UseGameScenes(world, registry_);
    world.scenes().on_load_requested = [this](int index) { loads.push_back({world.Time(), index}); };
  }
  void SetUp() override { ASSERT_EQ(world.scenes().LoadSceneNow("10"), ""); }

  // Objects the script switches off are not found by name, so look among all objects.
  SceneObject& Obj(std::string_view name) const {
    for (SceneObject* o : world.objects().AllObjects())
      if (o->Name() == name) return *o;
    throw std::runtime_error("no object " + std::string(name));
  }
  float Alpha(std::string_view layer) const { return Obj(layer).Get<SpriteRenderer>()->color.a; }
  bool Shown(std::string_view name) const { return Obj(name).LocalScale().x > 0; }
  bool Active(std::string_view name) const { return Obj(name).ActiveInHierarchy(); }
  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : recorder.events) n += e == event;
    return n;
  }

  // A finger taps the button when it takes taps (or after `timeout` s); returns the game time of
  // the frame that delivered the release (when the handler ran).
  double TapWhenLive(std::string_view name, double timeout = 4) {
    const double end = world.Time() + timeout;
    auto live = [&] {
      SceneObject& o = Obj(name);
      return o.ActiveInHierarchy() && o.Get<TapButton>()->enabled && o.WorldMatrix().m[0] > 0.9f;
    };
    while (!live() && world.Time() < end) world.Step(kStep);
    testing::Tap(world, name);
    return world.Time();
  }
  // A colour tapped, and the painter up 1.5 s later with its hint.
  void ChooseColour(std::string_view button) {
    TapWhenLive(button);
    Until(world.Time() + 1.5 + kSlack);
  }
  Vec3 PainterAt() const { return Obj("painter").Position(); }
  void Press() {
    world.GetSystem<PointerInput>().Press(1, PainterAt());
    world.Step(kStep);
  }
  void Release() {
    world.GetSystem<PointerInput>().Release(1, PainterAt());
    world.Step(kStep);
  }
  // Holds on until the painter goes away (at most `frames`); returns the alpha after each frame.
  std::vector<float> HoldToTheEnd(std::string_view layer, int frames = 600) {
    std::vector<float> alpha;
    for (int k = 0; k < frames && Active("painter"); ++k) {
      world.Step(kStep);
      alpha.push_back(Alpha(layer));
    }
    return alpha;
  }

  struct Load {
    double t;
    int index;
  };
  std::vector<Load> loads;

 private:
  ComponentRegistry registry_;
};

TEST_F(Painting, TheBoardPopsInAndItsButtonsTakeTapsAfterOneSecond) {
  world.Step(kStep);  // the scene's start
  EXPECT_FALSE(Active("painter"));
  EXPECT_FALSE(Active("stylebar"));
  Until(0.9);
  for (const ColourRow& c : kColours) EXPECT_FALSE(Obj(c.name).Get<TapButton>()->enabled) << c.name;
  Until(1 + kSlack);
  for (const ColourRow& c : kColours) EXPECT_TRUE(Obj(c.name).Get<TapButton>()->enabled) << c.name;
  EXPECT_NEAR(Obj("color_board").LocalScale().x, 1, 1e-5);
  EXPECT_EQ(Count("sound board_s play"), 1);
}

TEST_F(Painting, APressPaintsWhileHeldAndResumesWhereItStopped) {
  for (const ColourRow& c : kColours) {
    SCOPED_TRACE(Str(c.name));
    world.scenes().LoadSceneNow("10");
    recorder.events.clear();
    ChooseColour(c.name);
    ASSERT_EQ(GameManager::Instance(world).cycles, c.code);
    ASSERT_TRUE(Active("painter"));
    EXPECT_TRUE(Shown("ind_painter"));
    ASSERT_EQ(Alpha(c.layer), 0);

    // The press adds its amount, and the frame it lands in one step more.
    Press();
    EXPECT_NEAR(Alpha(c.layer), PressAmount(c) + painter::kStepPerFrame, 1e-6);
    EXPECT_FALSE(Shown("ind_painter"));
    EXPECT_EQ(Count("particles " + Str(c.particles) + " play"), 1);
    EXPECT_EQ(Count("sound paint_s play"), 1);
    // Held longer than a short hold (which would spray on after it).
    const int frames = static_cast<int>(painter::kShortHold / kStep) + 10;
    for (int k = 0; k < frames - 1; ++k) world.Step(kStep);
    const float held = Alpha(c.layer);
    EXPECT_NEAR(held, PressAmount(c) + frames * painter::kStepPerFrame, 1e-4) << "one step a frame, not a second";

    // Let go: the layer keeps its alpha, the spray and the sound stop, the hint comes back.
    Release();
    EXPECT_FLOAT_EQ(Alpha(c.layer), held);
    Frames(30);
    EXPECT_FLOAT_EQ(Alpha(c.layer), held);
    EXPECT_TRUE(Shown("ind_painter"));
    EXPECT_EQ(Count("particles " + Str(c.particles) + " stop"), 1);
    EXPECT_EQ(Count("sound paint_s stop"), 1);

    // Pressed again it goes on from there, with the press's amount again.
    Press();
    EXPECT_NEAR(Alpha(c.layer), held + PressAmount(c) + painter::kStepPerFrame, 1e-6);
    Release();
    for (const ColourRow& other : kColours) {
      if (other.code != c.code) {
        EXPECT_EQ(Alpha(other.layer), 0) << other.layer << " is not painted";
      }
    }
  }
}

TEST_F(Painting, AColourCompletesOnceOnTheFirstFrameAboveTheMarkAndEndsThePress) {
  for (const ColourRow& c : kColours) {
    SCOPED_TRACE(Str(c.name));
    world.scenes().LoadSceneNow("10");
    recorder.events.clear();
    recorder.logs.clear();
    ChooseColour(c.name);
    Press();
    const double pressed = world.Time();
    std::vector<float> alpha = HoldToTheEnd(c.layer);
    ASSERT_FALSE(Active("painter")) << "the painter goes once the colour is complete";
    // The first frame above 0.99 completes the colour; the frames before it did not.
    size_t first = 0;
    while (first < alpha.size() && alpha[first] <= painter::kComplete) ++first;
    ASSERT_LT(first, alpha.size());
    const double done_at = pressed + (first + 1) * kStep;
    // From alpha 0 the layer passes the mark after one step more than the mark holds, the press's
    // own steps among them, give or take a rounding step. The press frame has the press and one
    // step; alpha[k] is k + 1 frames after it.
    const int steps = static_cast<int>(first) + 2;
    const int needed = static_cast<int>(painter::kComplete / painter::kStepPerFrame) + 1;
    EXPECT_NEAR(steps, needed - painter::PressSteps(c.code), 1);
    EXPECT_EQ(Count("sound ok_s play"), 1) << "completed once";
    EXPECT_EQ(Count("sound paint_s stop"), 1);
    EXPECT_EQ(Count("particles " + Str(c.particles) + " stop"), 1);
    for (size_t k = first + 1; k < alpha.size(); ++k) EXPECT_EQ(alpha[k], alpha[first]) << "no step after it";
    // 0.1 s later the painter goes and the style bar comes.
    EXPECT_NEAR(world.Time() - done_at, 0.1, kSlack);
    EXPECT_TRUE(Active("stylebar"));
    // Still held through the style bar's arrival: nothing more happens, and the late release
    // brings no hint back.
    Frames(30);
    Release();
    EXPECT_EQ(Count("sound ok_s play"), 1);
    EXPECT_FALSE(Shown("ind_painter"));
    int lines = 0;
    for (const std::string& l : recorder.logs) lines += l == "a rha hai";
    EXPECT_EQ(lines, c.code == 6 || c.code == 7 ? 1 : 0);
  }
}

TEST_F(Painting, ASecondColourTapBeforeTheBoardHasGonePaintsTheLaterColour) {
  TapWhenLive("white");
  Until(world.Time() + 0.3);
  TapWhenLive("blue");
  EXPECT_EQ(GameManager::Instance(world).cycles, 4);
  Until(world.Time() + 1.5 + kSlack);
  ASSERT_TRUE(Active("painter"));
  Press();
  Frames(20);
  Release();
  EXPECT_GT(Alpha("bluecar"), 0.05f);
  EXPECT_EQ(Alpha("whitecar"), 0);
}

TEST_F(Painting, APainterWithoutAValidColourIsInert) {
  for (int cycles : {0, 8, -1}) {
    SCOPED_TRACE("cycles " + std::to_string(cycles));
    world.scenes().LoadSceneNow("10");
    recorder.events.clear();
    ChooseColour("green");
    GameManager::Instance(world).cycles = cycles;
    Press();
    Frames(30);
    EXPECT_FALSE(Obj("painter").Get<painter>()->chk);
    Release();
    for (const ColourRow& c : kColours) EXPECT_EQ(Alpha(c.layer), 0) << c.layer;
    EXPECT_TRUE(Shown("ind_painter"));
    EXPECT_EQ(Count("sound paint_s play"), 0);
  }
}

TEST_F(Painting, OneStyleIsChosenAndTheEndScreenFollowsThreeAndAHalfSecondsLater) {
  for (int style : {1, 4, 7}) {
    SCOPED_TRACE("style " + std::to_string(style));
    world.scenes().LoadSceneNow("10");
    recorder.events.clear();
    loads.clear();
    ChooseColour("brown");
    Press();
    HoldToTheEnd("browncar");
    Release();
    const std::string button = "sb" + std::to_string(style);
    const double tap = TapWhenLive(button);
    EXPECT_FALSE(Active("stylebar")) << "gone at once";
    // Another style button is gone with the bar: tapping where it was does nothing.
    const std::string other = "sb" + std::to_string(style % 7 + 1);
    auto& finger = world.GetSystem<PointerInput>();
    finger.Press(1, Obj(other).Position());
    world.Step(kStep);
    finger.Release(1, Obj(other).Position());
    world.Step(kStep);
    Until(tap + 0.75 + kSlack);
    for (int k = 1; k <= 7; ++k) {
      Vec3 s = Obj("s" + std::to_string(k)).LocalScale();
      EXPECT_EQ(s.x == 1 && s.y == 1, k == style) << "s" << k;
    }
    Until(tap + 3.5 - 2 * kStep);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(Count("particles taskparticles play"), 1);
    Until(tap + 3.5 + kSlack);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].index, 11);
    EXPECT_NEAR(loads[0].t - tap, 3.5, kSlack);
  }
}

TEST_F(Painting, TheBicycleWearsTheChosenTyresAndBottle) {
  struct Case {
    int tyres, bottles;
    std::vector<std::string> shown;
  } cases[] = {{5, 0, {"t5", "t55"}}, {2, 4, {"t2", "t22", "b4"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("tyres " + std::to_string(c.tyres) + ", bottles " + std::to_string(c.bottles));
    GameManager::Instance(world).tyres = c.tyres;
    GameManager::Instance(world).bottles = c.bottles;
    ASSERT_EQ(world.scenes().LoadSceneNow("10"), "");
    world.Step(kStep);
    for (int k = 1; k <= 5; ++k) {
      std::string d = std::to_string(k);
      for (const std::string& name : {"b" + d, "t" + d, "t" + d + d}) {
        bool chosen = std::find(c.shown.begin(), c.shown.end(), name) != c.shown.end();
        EXPECT_EQ(Shown(name), chosen) << name;
      }
    }
  }
}

// A tap on the painter is not a hold: the spray goes on for a short burst from the press, then
// the hand shows how the painter is held; a hold lets go where the finger leaves, and no hand.
TEST_F(Painting, ATapOrAShortHoldSpraysOnAMomentAndTheHandShowsTheHold) {
  enum class After { kTap, kShortHold, kLongHold };
  struct Case {
    double down;  // seconds the finger stays on the painter
    After after;
  } cases[] = {{2 * testing::kFrame, After::kTap},       {0.25, After::kTap},          {0.5, After::kShortHold},
               {1.0, After::kShortHold},                 {2.9, After::kShortHold},     {3.1, After::kLongHold},
               {painter::kShortHold + 1, After::kLongHold}};
  for (const Case& c : cases) {
    SCOPED_TRACE("down " + std::to_string(c.down) + " s");
    ASSERT_EQ(world.scenes().LoadSceneNow("10"), "");
    ChooseColour("blue");
    const double pressed = world.Time();
    Press();
    Until(pressed + c.down);
    Release();
    const double released = world.Time();
    const double spray_end = c.after == After::kTap         ? pressed + painter::kBurstSeconds
                             : c.after == After::kShortHold ? released + painter::kCoastSeconds
                                                            : released;
    const bool helped = c.after != After::kLongHold;
    const float alpha_at_release = Alpha("bluecar");
    Until(spray_end - 0.1);
    EXPECT_EQ(Obj("painter").Get<painter>()->chk, helped) << "a tap or a short hold still sprays";
    EXPECT_EQ(Alpha("bluecar") > alpha_at_release, helped) << "and still paints";
    EXPECT_FALSE(Obj("hold_hand").Get<HoldHand>()->Showing());
    Until(spray_end + 0.1);
    EXPECT_FALSE(Obj("painter").Get<painter>()->chk) << "and then stops";
    EXPECT_GT(Obj("ind_painter").LocalScale().x, 0) << "the hint is back";
    EXPECT_EQ(Obj("hold_hand").Get<HoldHand>()->Showing(), helped) << "the hand shows the hold after a short press";
    if (helped) {
      EXPECT_GT(Obj("hold_hand").LocalScale().x, 0.5f);
      EXPECT_LT(Length(Obj("hold_hand").Position() - PainterAt()), 0.8f) << "over the painter";
      // The child presses again: the hand goes, and the press is a hold like any other.
      Press();
      Frames(2);
      EXPECT_FALSE(Obj("hold_hand").Get<HoldHand>()->Showing());
      EXPECT_EQ(Obj("hold_hand").LocalScale().x, 0);
      Until(world.Time() + 0.5);
      EXPECT_TRUE(Obj("painter").Get<painter>()->chk);
      Release();
      EXPECT_TRUE(Obj("painter").Get<painter>()->chk) << "a short hold again";
      Until(world.Time() + painter::kCoastSeconds + 0.1);
      EXPECT_FALSE(Obj("painter").Get<painter>()->chk);
    }
  }
}

}  // namespace
}  // namespace pw
