// The way home: one button in the same corner of every stage, the paint gun workshop, the garage
// and the end screen. Mid-task it takes a hold of 2.5 s, with a ring that fills while it is held
// and empties when it is let go; on the end screen it stays a tap. A trip home costs the child
// at most the stage it was in: the menu's play comes back to that stage through the loading screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adnet/ad_options.h"
#include "effects/home_hold.h"
#include "platform/tap_button.h"
#include "shell/game_manager.h"
#include "support/stage_fixture.h"

namespace pw::testing {
namespace {

// Every scene with a way home: mid-task a hold of 2.5 s, the garage (a place to look at bicycles,
// no task) a hold of its own second, the end screen (the work done) a tap, which leads through the
// garage; every other way home leads to the menu.
struct Scene {
  const char* scene;
  const char* button;
  double hold;  // seconds; 0: a tap
  int leads_to;
};
constexpr int kMenu = 1, kGarage = -1;
constexpr Scene kScenes[] = {
    {"3", "home_hold", 2.5, kMenu},  {"4", "home_hold", 2.5, kMenu},
    {"5", "home_hold", 2.5, kMenu},  {"6", "home_hold", 2.5, kMenu},
    {"7", "home_hold", 2.5, kMenu},  {"8", "home_hold", 2.5, kMenu},
    {"9", "home_hold", 2.5, kMenu},  {"10", "home_hold", 2.5, kMenu},
    {"paint_gun", "home_hold", 2.5, kMenu}, {"garage", "home_hold", 1, kMenu},
    {"11", "home", 0, kGarage},
};

class HomeButton : public StageFixture {
 protected:
  HomeButton() : StageFixture(-1) {}
  void Open(const char* scene) {
    ASSERT_EQ(world.scenes().LoadSceneNow(scene), "");
    loads.clear();
    Frames(2);  // started: the button has taken its corner
  }
  std::vector<int> Loaded() const {
    std::vector<int> out;
    for (const LoadRequest& l : loads) out.push_back(l.index);
    return out;
  }
};

TEST_F(HomeButton, StandsInTheSameCornerEverywhere) {
  for (const Scene& s : kScenes) {
    SCOPED_TRACE(s.scene);
    Open(s.scene);
    SceneObject& home = Obj(s.button);
    const WorldBox2D box = home.Get<BoxShape2D>()->WorldBox();
    EXPECT_NEAR(box.center.x, HomeHold::kCorner.x, 1e-4);
    EXPECT_NEAR(box.center.y, HomeHold::kCorner.y, 1e-4);
    EXPECT_NEAR(2 * box.half_x.x, HomeHold::kSize, 1e-4);
    EXPECT_NEAR(2 * box.half_y.y, HomeHold::kSize, 1e-4);
    EXPECT_EQ(home.Get<HomeHold>() != nullptr, s.hold > 0) << "a hold mid-task, a tap when the work is done";
    EXPECT_EQ(home.Get<TapButton>() != nullptr, s.hold == 0);
    if (const HomeHold* hold = home.Get<HomeHold>()) {
      EXPECT_EQ(hold->seconds, s.hold);
    }
  }
}

// The button and its ring lie over none of the art a stage needs to be seen.
TEST_F(HomeButton, LiesClearOfTheArtAStageNeeds) {
  struct Case {
    const char* scene;
    std::vector<std::string> art;
  } cases[] = {
      {"3", {"truck", "belt", "coment"}},       {"4", {"bar1"}}, {"5", {"bar1", "thermo"}},
      {"6", {"bar1"}},                          {"7", {"dial", "dial_cap", "freezer", "push"}},
      {"8", {"stand"}},                         {"9", {"stand", "bike"}},
      {"10", {"bike", "white", "brown", "yellow"}}, {"paint_gun", {"bike", "yellow", "green", "brown"}},
      {"11", {"podium", "bike", "workshop", "replay"}},
  };
  const float reach = HomeHold::kRingRadius + 0.06f;  // the ring's dots, and the button inside them
  const Bounds home{HomeHold::kCorner - Vec3{reach, reach, 0}, HomeHold::kCorner + Vec3{reach, reach, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Open(c.scene);
    // Looked at through the scene's first seconds, as bubbles and boards pop in.
    for (int look = 0; look < 20; ++look, Until(world.Time() + 0.5))
      for (const std::string& name : c.art) {
        const SpriteRenderer* sprite = Obj(name).Get<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr) << name;
        const Bounds b = sprite->WorldBounds();
        const bool over =
            b.min.x < home.max.x && home.min.x < b.max.x && b.min.y < home.max.y && home.min.y < b.max.y;
        ASSERT_FALSE(over) << name << " lies under the home button at " << world.Time() << " s";
      }
  }
}

TEST_F(HomeButton, MidTaskOnlyALongHoldLeavesAndOnTheEndScreenATap) {
  // Fractions of the scene's hold, and a second past it; on the end screen each of them is a tap.
  const double presses[] = {0, 0.2, 0.4, 0.92, 1.04};
  for (const Scene& s : kScenes)
    for (double p : presses) {
      const double seconds = std::max(2 * kFrame, p * s.hold + (p > 1 ? 0.1 : 0));
      SCOPED_TRACE(std::string(s.scene) + ", held " + std::to_string(seconds) + " s");
      Open(s.scene);
      Hold(world, s.button, seconds);
      Frames(30);  // a let-go hold does nothing later either
      const bool leaves = s.hold == 0 || p > 1;
      ASSERT_EQ(Loaded(), leaves ? std::vector<int>{s.leads_to} : std::vector<int>{});
    }
}

TEST_F(HomeButton, TheRingFillsWhileHeldAndEmptiesWhenLetGo) {
  Open("4");
  HomeHold& home = *Obj("home_hold").Get<HomeHold>();
  EXPECT_EQ(home.LitDots(), 0);
  auto lit_alpha = [&] {
    int shown = 0;
    for (int k = 1; k <= HomeHold::kRingDots; ++k) shown += Alpha("home_ring_" + std::to_string(k)) > 0.5f;
    return shown;
  };
  EXPECT_EQ(lit_alpha(), 0) << "quiet until held";
  Hold(world, "home_hold", 1.25, false);
  EXPECT_NEAR(home.Progress(), 0.5, 0.02);
  EXPECT_NEAR(lit_alpha(), HomeHold::kRingDots / 2, 1);
  EXPECT_EQ(Obj("home_hold").LocalScale().x, 1) << "the button itself stays still";
  auto& input = world.GetSystem<PointerInput>();
  input.Release(1, HomeHold::kCorner);
  Until(world.Time() + 0.3);
  EXPECT_NEAR(home.Progress(), 0.5 - HomeHold::kDrain * 0.3 / 2.5, 0.02) << "it empties, twice as fast";
  // Held again, it goes on from what is still lit: 2.5 s of holding in all, less what drained.
  const double left = (1 - home.Progress()) * 2.5;
  Hold(world, "home_hold", left - 0.1, false);
  EXPECT_TRUE(loads.empty());
  Until(world.Time() + 0.15);
  EXPECT_EQ(Loaded(), std::vector<int>{1});
  input.Release(1, HomeHold::kCorner);
  Frames(1);
}

// The whole way round, with the real scene loads: the menu's play and the loading screen (with
// ad networks that never fill, so no full-screen ad stands in the way).
class TripHome : public ::testing::Test, public WorldFixture {
 protected:
  TripHome() {
    UseGameScenes(world, registry_);
    AdNetworkOptions no_ads;
    no_ads.fill = 0;
    no_ads.video_ready = false;
    ConfigureAdNetworks(world, no_ads);
  }
  void Open(const std::string& scene) {
    ASSERT_EQ(world.scenes().LoadSceneNow(scene), "");
    Frames(2);
  }
  void Frames(int n) {
    for (int k = 0; k < n; ++k) world.Step(kStep);
  }
  // Steps until the scene of that index runs (at most `limit` seconds).
  bool UntilScene(int index, double limit = 15) {
    const double end = world.Time() + limit;
    while (world.scenes().SceneIndex() != index && world.Time() < end) world.Step(kStep);
    return world.scenes().SceneIndex() == index;
  }
  // The menu's play, once its button has slid in; then the stage the loading screen leads to.
  int PlayFromTheMenu() {
    Until(world.Time() + 3.5);
    Tap(world, "play");
    if (!UntilScene(2)) return -1;
    const double end = world.Time() + 8;
    while (world.scenes().SceneIndex() == 2 && world.Time() < end) world.Step(kStep);
    return world.scenes().SceneIndex();
  }
  void Until(double t) { StepUntil(world, t); }
  void LeaveByHome() {
    Hold(world, "home_hold", world.objects().Find("home_hold")->Get<HomeHold>()->seconds + 0.1);
    ASSERT_TRUE(UntilScene(1, 1)) << "at the menu";
  }

 private:
  ComponentRegistry registry_;
};

TEST_F(TripHome, PlayComesBackToTheStageLeftAndOnlyOnce) {
  for (int stage = 3; stage <= 10; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    Open(std::to_string(stage));
    LeaveByHome();
    EXPECT_EQ(PlayFromTheMenu(), stage) << "through the loading screen, back to the stage";
    // Home again from that stage, then a play that is not a trip home: the factory's start.
    LeaveByHome();
    EXPECT_EQ(PlayFromTheMenu(), stage);
    Open("1");
    EXPECT_EQ(PlayFromTheMenu(), 3) << "the trip home was over";
  }
}

// A look into the garage between the trip home and the next play changes nothing of where play
// goes: the garage's own way home is no trip home from a stage.
TEST_F(TripHome, AVisitToTheGarageInBetweenStillComesBackToTheStage) {
  Open("8");
  LeaveByHome();
  Until(world.Time() + 3.5);  // the garage door has slid in with play
  Tap(world, "garage_door");
  ASSERT_TRUE(UntilScene(-1, 2));
  ASSERT_EQ(world.scenes().SceneName(), "garage");
  LeaveByHome();
  EXPECT_EQ(PlayFromTheMenu(), 8);
}

TEST_F(TripHome, TheEndScreenAndTheWorkshopKeepTheFactorysOwnFlow) {
  // A trip home left pending, then the end screen's replay: a new round starts at the beginning.
  Open("6");
  LeaveByHome();
  Open("11");
  Tap(world, "replay");
  ASSERT_TRUE(UntilScene(2));
  EXPECT_TRUE(UntilScene(3)) << "replay is a new round";
  // Home from the workshop (after the end screen): play starts a new round too.
  Open("paint_gun");
  LeaveByHome();
  EXPECT_EQ(PlayFromTheMenu(), 3);
  // The end screen's home: a tap, through the garage to the menu, and play starts a new round.
  Open("11");
  Tap(world, "home");
  Frames(2);
  ASSERT_EQ(world.scenes().SceneName(), "garage");
  Frames(120);  // the new bicycle rolls in
  LeaveByHome();
  EXPECT_EQ(PlayFromTheMenu(), 3);
}

}  // namespace
}  // namespace pw::testing
