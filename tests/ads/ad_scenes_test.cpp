// The ad placements, promotion and review as the scenes carry them: the real scene files loaded
// through the app's registry and scene table, reached by finger presses on their buttons and by
// their scenes' starts, against the simulated networks.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "adnet/ad_options.h"
#include "adnet/ad_panel.h"
#include "adnet/display_ads.h"
#include "ads/ad_calls.h"
#include "app/components.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "shell/parent_settings.h"
#include "shell/scene_table.h"
#include "support/game_scenes.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

using testing::kStep;

// What is due T seconds after something a sequence started happens within two frames after T.
constexpr double kLate = 2 * kStep + 1e-6;


// One run of the game, headless, with the ad networks' lines, the log and the taps on one
// timeline.
class AdScenes : public ::testing::Test, public WorldListener {
 protected:
  void SetUp() override {
    testing::UseGameScenes(world, registry);
    world.echo_log = false;
    world.AddListener(this);
    world.link_opener = [](const std::string&) { return true; };
    // The scenes here are entered straight, without the first machine before them.
    AdPacing(world).first_after_stage = false;
  }
  void TearDown() override {
    world.RemoveListener(this);
  }

  void OnScene(int index, const std::string&) override { Add("scene " + std::to_string(index)); }
  void OnTap(const SceneObject& o, std::string_view, int) override { Add("tap " + o.Name()); }
  void OnLog(LogLevel, const std::string& text) override { Add("log " + text); }
  void OnAd(std::string_view network, std::string_view what) override {
    Add("ad " + std::string(network) + " " + std::string(what));
  }

  void Add(std::string what) { timeline.push_back({world.Time(), std::move(what)}); }
  // The entries that begin with `prefix`, without it, from entry `from` on. The banner's lines,
  // its strip going on and off the screen, count only where asked for by name.
  std::vector<std::string> Lines(std::string_view prefix, size_t from = 0) const {
    std::vector<std::string> out;
    for (size_t k = from; k < timeline.size(); ++k) {
      const std::string_view what = timeline[k].what;
      if (!what.starts_with(prefix)) continue;
      if (what.ends_with(" banner") && prefix.find("banner") == std::string_view::npos) continue;
      out.push_back(timeline[k].what.substr(prefix.size()));
    }
    return out;
  }
  std::vector<double> Times(std::string_view prefix) const {
    std::vector<double> out;
    for (const Entry& e : timeline)
      if (std::string_view(e.what).starts_with(prefix)) out.push_back(e.t);
    return out;
  }
  std::string Dump() const {
    std::ostringstream s;
    for (const Entry& e : timeline) s << "  " << e.t << " " << e.what << "\n";
    return s.str();
  }

  void Load(const std::string& scene) { ASSERT_EQ(world.scenes().LoadSceneNow(scene), ""); }
  void Until(double t) { testing::StepUntil(world, t); }
  void For(double seconds) { Until(world.Time() + seconds); }
  void ForRun(double seconds) { testing::StepForRun(world, seconds); }
  // A finger down on the named object where it is now, up again in the next frame.
  void Tap(std::string_view name) {
    testing::Tap(world, name);
  }
  bool PanelUp() { return world.GetSystem<AdPanels>().IsOpen(); }
  // The ad manager of the main menu, with its networks ready and an ad of each kind loaded.
  void StartAdManager() {
    Load("1");
    For(1.5);
    ASSERT_NE(AdCalls::instance(world), nullptr);
  }
  // The end screen shows the loaded interstitial as it starts; the child closes it.
  void EnterEndScreenAndCloseItsAd() {
    Load("11");
    world.Step(kStep);
    ASSERT_TRUE(PanelUp()) << Dump();
    Tap("ad_close");
    ASSERT_FALSE(PanelUp());
  }
  std::string CloseImage() {
    SceneObject* close = world.objects().Find("ad_close");
    return close ? close->Get<SpriteRenderer>()->image : "";
  }

  struct Entry {
    double t;
    std::string what;
  };
  std::vector<Entry> timeline;
  ComponentRegistry registry;
  World world;
};

// --- the end screen ----------------------------------------------------------------------

TEST_F(AdScenes, TheGiftButtonPlaysARewardedVideoThatRewardsWhenWatchedToTheEnd) {
  AdNetworkOptions no_cap;
  no_cap.cap = 0;  // the end screen's own interstitial has just been up
  no_cap.first_after_stage = false;
  ConfigureAdNetworks(world, no_cap);
  StartAdManager();
  EnterEndScreenAndCloseItsAd();
  For(1);  // a fresh interstitial loads; the rewarded ad has been loaded since the menu
  const size_t before = timeline.size();
  Tap("gift");
  EXPECT_EQ(AdCalls::instance(world)->Reward(), "RewardUser");
  EXPECT_EQ(Lines("ad display show", before), std::vector<std::string>{" rewarded"}) << Dump();
  ASSERT_TRUE(PanelUp());
  EXPECT_EQ(CloseImage(), "ad_skip") << "closing now would skip the video";

  ForRun(world.GetSystem<SimDisplayAds>().Options().video_seconds);
  EXPECT_EQ(CloseImage(), "ad_close") << "the video has run its time";
  EXPECT_TRUE(Lines("log Give User Coins Reward", before).empty()) << "no reward before the close";
  Tap("ad_close");
  world.Step(kStep);
  EXPECT_EQ(Lines("log Give User Coins Reward", before).size(), 1u) << Dump();
  EXPECT_FALSE(PanelUp());
}

// The gift asks for a video: it is on the end screen only while one can show, so a tap on it
// always has an answer.
struct GiftCase {
  const char* what;
  bool manager;
  float fill;
  bool video;
  bool shown;
  bool first_after_stage = false;  // no full-screen ad, asked for or not, before the first machine is done
};
class GiftRule : public AdScenes, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(GiftRule, TheGiftButtonIsThereOnlyWhileARewardedVideoCanShow) {
  const GiftCase& c = GetParam();
  AdNetworkOptions options;
  options.cap = 0;
  options.first_after_stage = c.first_after_stage;
  options.fill = c.fill;
  options.video_ready = c.video;
  ConfigureAdNetworks(world, options);
  if (c.manager) StartAdManager();
  Load("11");
  world.Step(kStep);
  if (PanelUp()) Tap("ad_close");
  ForRun(1);
  if (PanelUp()) Tap("ad_close");
  SceneObject* gift = world.objects().Find("gift");
  EXPECT_EQ(gift != nullptr, c.shown) << Dump();
  if (!gift) return;
  const size_t before = timeline.size();
  Tap("gift");
  EXPECT_TRUE(PanelUp()) << "the video answers the tap" << Dump();
  EXPECT_FALSE(Lines("ad ", before).empty());
}

INSTANTIATE_TEST_SUITE_P(AdScenes, GiftRule,
                         ::testing::Values(GiftCase{"NoAdManager", false, 1, true, false},
                                           GiftCase{"NoFillNoVideo", true, 0, false, false},
                                           GiftCase{"ARewardedAdLoaded", true, 1, false, true},
                                           GiftCase{"OnlyTheVideoNetworkReady", true, 0, true, true},
                                           GiftCase{"BeforeTheFirstMachineIsDone", true, 1, true, false, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(AdScenes, TheEndScreenAsksForNoReviewByItself) {
  // A rating prompt leaves the game, so it waits for a grown-up's tap and the gate; nothing pops
  // up in front of the child's finished bicycle.
  Load("11");
  For(2);
  EXPECT_TRUE(Lines("ad review").empty()) << Dump();
  EXPECT_TRUE(Lines("log requesting").empty()) << Dump();
  EXPECT_EQ(world.objects().Find("parental_gate"), nullptr);
  EXPECT_EQ(world.objects().Find("review"), nullptr) << "the rating prompt is the parents' corner's";
}

// --- the main menu -----------------------------------------------------------------------

TEST_F(AdScenes, PlayIsStillReachedAfterTheChildClosesTheMoreGamesGate) {
  Load("1");
  For(4);
  Tap("more_games");
  ASSERT_NE(world.objects().Find("parental_gate"), nullptr) << Dump();
  For(0.5);
  Tap("gate_close");
  Tap("play");
  EXPECT_EQ(Times("tap play").size(), 1u) << "nothing lies over the way forward\n" << Dump();
  ForRun(1.3);
  EXPECT_EQ(Times("scene 2").size(), 1u) << Dump();
}

TEST_F(AdScenes, ComingHomeFromTheEndScreenShowsNoSecondAdWithinTheCap) {
  StartAdManager();
  EXPECT_TRUE(Lines("ad display show").empty()) << "the first arrival: nothing was loaded yet\n" << Dump();
  EXPECT_TRUE(Lines("ad video show").empty()) << Dump();
  EnterEndScreenAndCloseItsAd();
  For(1);  // the next interstitial loads
  const size_t before = timeline.size();
  Tap("home");
  world.Step(kStep);
  ASSERT_EQ(Lines("scene -1", before).size(), 1u) << "home goes through the garage\n" << Dump();
  // Held home in the garage: the menu.
  auto& input = world.GetSystem<PointerInput>();
  const Vec3 at = world.objects().Find("home_hold")->Position();
  input.Press(1, at);
  For(1.2);
  input.Release(1, at);
  world.Step(kStep);
  // The menu asks for an ad as it starts; the ad manager holds it back, and keeps it for later.
  EXPECT_EQ(Lines("scene 1", before).size(), 1u) << Dump();
  EXPECT_TRUE(Lines("ad display show", before).empty()) << Dump();
  EXPECT_TRUE(Lines("ad video show", before).empty()) << Dump();
  EXPECT_TRUE(Lines("ad display request interstitial", before).empty()) << "the loaded one is kept\n" << Dump();
  EXPECT_FALSE(PanelUp());
}

// --- the loading screen ------------------------------------------------------------------

TEST_F(AdScenes, TheLoadingScreenRequestsANativeAdForItsCard) {
  StartAdManager();
  AdCalls& ads = *AdCalls::instance(world);
  EXPECT_FALSE(ads.NativeAdLoaded());
  const size_t before = timeline.size();
  Load("2");
  world.Step(kStep);
  // The interstitial loaded on the menu covers the screen as it starts; the scene's own starts
  // of that first frame, the card's among them, still run.
  ASSERT_TRUE(PanelUp()) << Dump();
  EXPECT_EQ(Lines("ad display request native", before),
            std::vector<std::string>{" " + ads.TestNativeUnit + " flags=child-directed,non-personalised"})
      << "TestAds is on in the menu's ad manager\n"
      << Dump();
  EXPECT_EQ(ads.RawImg.get(), world.objects().Find("native_ad"));
  ForRun(1);  // the network answers while the ad is up
  EXPECT_TRUE(ads.NativeAdLoaded()) << Dump();
}

TEST_F(AdScenes, TheLoadingScreenWithoutAnAdManagerRequestsNothing) {
  Load("2");
  For(1);
  EXPECT_TRUE(Lines("ad ").empty()) << Dump();
  EXPECT_NE(world.objects().Find("native_ad"), nullptr) << "its card is there all the same";
}

}  // namespace
}  // namespace pw

namespace pw {
namespace {

// No ad where no child plays: the banner leaves the screen in the parents' corner, behind the
// grown-ups' gate, on the rest scene and at the quit, and comes back with play; no full-screen ad
// opens there. The trace says each time the banner goes on and off the screen.
TEST_F(AdScenes, NoAdInTheCornerTheGateTheRestSceneOrAfterTheQuit) {
  AdPacing(world).first_after_stage = true;  // no interstitial over the menu on the way
  StartAdManager();
  auto banner = [&] {
    for (auto it = timeline.rbegin(); it != timeline.rend(); ++it)
      if (it->what == "ad display show banner" || it->what == "ad display hide banner") return it->what.substr(11);
    return std::string("(no banner line)");
  };
  ASSERT_EQ(banner(), "show banner") << Dump();
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* banner;
  };
  const Step steps[] = {
      {"the grown-ups' gate", [&] { Tap("parents"); }, "hide banner"},
      {"the gate closed by its X", [&] { Tap("gate_close"); }, "show banner"},
      {"the parents' corner", [&] { Load("parents"); }, "hide banner"},
      {"the main menu again", [&] { Load("1"); }, "show banner"},
      {"the rest scene of a used-up day",
       [&] {
         world.settings().SetInt(kPlayLimitKey, 1);  // no limit the corner offers: no play today
         Load("closed");
       },
       "hide banner"},
      {"a stage the next day",
       [&] {
         world.settings().SetInt(kPlayLimitKey, 0);
         Load("5");
       },
       "show banner"},
      {"the corner again", [&] { Load("parents"); }, "hide banner"},
      {"the quit", [&] { world.Quit(0); }, "hide banner"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    For(0.5);
    EXPECT_EQ(banner(), step.banner) << Dump();
    if (std::string_view(step.banner) == "hide banner") {
      // With no pacing in the way, a placement still opens nothing here.
      AdPacingRules& rules = AdPacing(world);
      const AdPacingRules kept = rules;
      rules.first_after_stage = rules.at_scene_change = false;
      const size_t before = timeline.size();
      AdCalls::instance(world)->CallHeron();
      AdCalls::instance(world)->RewardVideo();
      world.Step(kStep);
      rules = kept;
      EXPECT_FALSE(PanelUp()) << "a full-screen ad opened";
      EXPECT_TRUE(Lines("ad display show", before).empty()) << Dump();
    }
  }
}

}  // namespace
}  // namespace pw
