// The ad manager over the simulated networks: its placements' fallback order, the reward rule,
// the test units and banners, a second manager, and every fault leaving the game as it was. Also
// the components that reach it from scenes (Loading, removecalling, NativeAd).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "adnet/ad_options.h"
#include "adnet/ad_panel.h"
#include "ads/ad_calls.h"
#include "ads/loading.h"
#include "ads/native_ad.h"
#include "ads/removecalling.h"
#include "kit/ad_request.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

// Logs() compares whole lines, so this text has to match the logged one character for character,
// including the space at its end.
const std::string kRewardLine = "Give User Coins Reward **** Reward Ad complted ";
// The TestAds case expects these ids in place of the manager's own units. There is one banner id
// for two banner slots, so both slots then request the same unit.
const std::string kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
const std::string kTestBanner = "ca-app-pub-3940256099942544/6300978111";
const std::string kTestNative = "ca-app-pub-3940256099942544/2247696110";
const std::string kTestRewarded = "ca-app-pub-3940256099942544/5224354917";

// The tests pass 0 or 1 as fill and failure, which makes every load or show certain to succeed or
// fail. Options(0, true) therefore means no display ad loads while the video network can play.
// Latency and the cap keep their defaults, and a test that needs others sets the field itself.
AdNetworkOptions Options(float fill, bool video_ready, float failure = 0) {
  AdNetworkOptions o;
  o.fill = fill;
  o.video_ready = video_ready;
  o.failure = failure;
  return o;
}

// A world with the simulated networks and an ad manager object set up the way a scene sets it.
// The manager starts in the first frame; with the default latency of 0.5 s the display network is
// ready at 0.5 s, its first loads and the video placements answer at 1.0 s. The rig's placements
// are called at any frame, before any machine: the game's pacing rules (first=stage, a scene
// change) are off here unless a test sets them; the cap stays as the options give it.
struct ManagerRig : testing::WorldFixture {
  explicit ManagerRig(AdNetworkOptions options = {}, const std::function<void(AdCalls&)>& set = {}) {
    world.AddListener(&trace);
    ConfigureAdNetworks(world, options);
    AdPacing(world).first_after_stage = false;
    AdPacing(world).at_scene_change = false;
    manager = &world.CreateObject("AdCalls").Add<AdCalls>();
    manager->TernIdAndroid = "game-a";
    manager->TernIdIOS = "game-i";
    manager->Heron_Interstitial_Android = "inter-a";
    manager->Heron_Banner_Android1 = "banner-a1";
    manager->Heron_Banner_Android2 = "banner-a2";
    manager->Heron_Rewarded_Android = "rewarded-a";
    manager->Heron_Native_Android = "native-a";
    manager->Heron_Interstitial_IOS = "inter-i";
    manager->Heron_Banner_IOS = "banner-i";
    manager->Heron_Rewarded_IOS = "rewarded-i";
    manager->Heron_Native_IOS = "native-i";
    if (set) set(*manager);
    reward_subscription = AdCalls::OnRewardCompleted(world).Subscribe([this](const std::string& r) { rewards.push_back(r); });
  }
  ~ManagerRig() {
    AdCalls::OnRewardCompleted(world).Unsubscribe(reward_subscription);
    world.RemoveListener(&trace);
  }
  void Settle() { Until(1.1); }

  // Joins the network and its message with one space, so "display" and "show interstitial" become
  // "display show interstitial", the form that the tests compare with. It needs nothing from the
  // rig, and tests that have no manager use it alone.
  struct Lines : WorldListener {
    std::vector<std::string> lines;
    void OnAd(std::string_view n, std::string_view w) override { lines.push_back(std::string(n) + " " + std::string(w)); }
  } trace;
  // Counts lines that begin with the prefix; rfind with position 0 looks only at the start.
  // Request lines end in their flags, so a prefix that stops at the unit id still matches, and a
  // shorter one such as "display request banner" covers every banner unit.
  int Count(std::string_view prefix) const {
    int n = 0;
    for (auto& l : trace.lines) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  // Unlike Count(), this needs the whole line to be equal, and it reads the game's log rather than
  // the ad trace.
  int Logs(const std::string& line) const {
    int n = 0;
    for (auto& l : recorder.logs) n += l == line;
    return n;
  }
  SimDisplayAds& display() { return world.GetSystem<SimDisplayAds>(); }
  SimVideoAds& video() { return world.GetSystem<SimVideoAds>(); }
  AdPanels& panels() { return world.GetSystem<AdPanels>(); }
  // The open panel's kind as the trace named it ("display show interstitial"), or "".
  std::string Shown(size_t from) const {
    // The caller takes the trace's length before the call under test and passes it as from, so ads
    // shown earlier are left out. The first match wins, and a "show failed" line does not count as
    // a shown ad.
    for (size_t k = from; k < trace.lines.size(); ++k)
      if (trace.lines[k].find(" show ") != std::string::npos && trace.lines[k].find("show failed") == std::string::npos)
        return trace.lines[k];
    return "";
  }
  // Closes the ad as a finger would, through the pointer input, so the button's own handling is
  // tested too. The assertion leaves only this helper when no panel is open; the calling test goes
  // on.
  void TapClose() {
    ASSERT_TRUE(panels().IsOpen());
    for (SceneObject* c : panels().Panel()->Children())
      if (c->Name() == "ad_close") {
        auto& input = world.GetSystem<PointerInput>();
        // Press and release get a frame each, so that the game steps once with the finger down
        // before it is lifted.
        input.Press(0, c->Position());
        Frames(1);
        input.Release(0, c->Position());
        Frames(1);
        // Leaves at once, because the loop is walking the children of the panel that this tap
        // closes.
        return;
      }
  }
  // Watches the open panel to its end (or closes it at once), then lets the answers arrive.
  void Close(bool watch) {
    // The extra 0.05 s carries the run just past the watch time, so the close counts as watched to
    // the end and not as a skip.
    if (watch) ForRun(panels().WatchSeconds() + 0.05);
    TapClose();
    Frames(2);
  }

  // The world owns the component. After a test destroys its object, this pointer must not be used
  // again.
  AdCalls* manager = nullptr;
  // Reward names in the order they arrived, duplicates included, so a reward granted twice shows
  // up as two entries.
  std::vector<std::string> rewards;
  int reward_subscription = 0;
};

// --- placements --------------------------------------------------------------------------

TEST(AdPlacementFallback, EachPlacementTriesItsNetworksInItsOrder) {
  struct Row {
    const char* placement;
    bool loaded, ready;  // the display interstitial has loaded; the default video is ready
    const char* shows;   // "" for nothing
    int new_requests;    // interstitial requests the call makes
  };
  const char* kInter = "display show interstitial";
  const char* kVideo = "video show video";
  // Four placements, each with all four pairings of loaded and ready. The pairs with just one
  // network available show the order of fallback: Heron_Tern falls back to the video, while
  // CallHeron shows nothing even though a video is ready.
  const Row rows[] = {
      {"CallHeron", true, true, kInter, 0},
      {"CallHeron", true, false, kInter, 0},
      {"CallHeron", false, true, "", 1},
      {"CallHeron", false, false, "", 1},
      {"Heron_Tern", true, true, kInter, 0},
      {"Heron_Tern", true, false, kInter, 0},
      {"Heron_Tern", false, true, kVideo, 1},
      {"Heron_Tern", false, false, "", 1},
      {"Tern_Heron", true, true, kVideo, 0},
      {"Tern_Heron", true, false, kInter, 0},
      {"Tern_Heron", false, true, kVideo, 0},
      {"Tern_Heron", false, false, "", 1},
      {"TernInterstitial", true, true, kVideo, 0},
      {"TernInterstitial", true, false, kInter, 0},
      {"TernInterstitial", false, true, kVideo, 0},
      {"TernInterstitial", false, false, "", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.placement) + (row.loaded ? ", loaded" : ", not loaded") +
                 (row.ready ? ", video ready" : ", no video"));
    // A new world for each row, so neither the cap between ads nor a reload from one row can reach
    // the next.
    ManagerRig rig(Options(row.loaded ? 1 : 0, row.ready));
    rig.Settle();
    // Checks that the row's starting state really came about; without it, a "shows nothing" row
    // could pass for the wrong reason.
    ASSERT_EQ(rig.video().IsReady(), row.ready);
    // Both marks are taken after Settle(), so the manager's own start-up requests are not charged
    // to the placement.
    size_t from = rig.trace.lines.size();
    int before = rig.Count("display request interstitial");
    rig.manager->CallHandler(row.placement);
    rig.Frames(1);
    EXPECT_EQ(rig.Shown(from), row.shows);
    // The first character of "" is the terminating zero, so an empty shows means that no panel may
    // be open.
    EXPECT_EQ(rig.panels().IsOpen(), *row.shows != 0);
    // A request is made only when the placement turns to the display interstitial and finds none.
    // Tern_Heron with a video ready never gets that far and makes 0, but with neither ad available
    // it makes 1.
    EXPECT_EQ(rig.Count("display request interstitial") - before, row.new_requests);
  }
}

TEST(AdPlacementFallback, RewardVideoTriesTheDisplayRewardedAdThenTheRewardedVideoAndReloads) {
  struct Row {
    bool loaded, ready;
    const char* shows;
  };
  const Row rows[] = {
      {true, true, "display show rewarded"},
      {false, true, "video show rewardedVideo"},
      {false, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shows);
    ManagerRig rig(Options(row.loaded ? 1 : 0, row.ready));
    rig.Settle();
    size_t from = rig.trace.lines.size();
    int before = rig.Count("display request rewarded");
    rig.manager->RewardVideo("gold");
    rig.Frames(1);
    EXPECT_EQ(rig.Shown(from), row.shows);
    // The name is stored in every row, also in the last one, where no ad could be shown.
    EXPECT_EQ(rig.manager->Reward(), "gold");
    // Only a shown display rewarded ad waits for its close to reload.
    EXPECT_EQ(rig.Count("display request rewarded") - before, row.loaded ? 0 : 1);
  }
}

TEST(AdPlacementFallback, AnInterstitialStillLoadingIsKeptByANewRequestAndShowsOnceLoaded) {
  struct Row {
    const char* title;
    std::function<void(ManagerRig&)> before;  // up to the request that finds one loading
    int requests;                             // interstitial requests made by then
  };
  // In the first row the placement's request and the start-up request must come to one. In the
  // second, the start-up request is the first and the one after the close is the second, and
  // CallHeron must not add a third.
  const Row rows[] = {
      {"the menu's placement before the network is ready, then the manager's start-up request",
       [](ManagerRig& rig) {
         rig.Frames(1);
         rig.manager->Heron_Tern();  // what the menu's removecalling asks as it starts
         rig.Until(0.55);            // the network is ready and the manager asks on its own
       },
       1},
      {"a placement right after a close",
       [](ManagerRig& rig) {
         rig.Settle();
         rig.manager->CallHeron();
         rig.Close(false);            // the close asks for a fresh one
         rig.manager->CallHeron();  // finds it loading
         rig.Frames(1);
       },
       2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    AdNetworkOptions o;
    o.cap = 0;  // two ads in a row here; the cap has its own test
    ManagerRig rig(o);
    row.before(rig);
    EXPECT_EQ(rig.Count("display request interstitial"), row.requests) << "no second request while one loads";
    // One destroy fewer than requests: none in the first row, and in the second only the ad that
    // was shown and closed.
    EXPECT_EQ(rig.Count("display destroy interstitial"), row.requests - 1) << "the loading one is not thrown away";
    // The closed panel is required only in the second row, where the last CallHeron met an ad that
    // was still loading.
    EXPECT_FALSE(rig.panels().IsOpen() && row.requests == 2);
    // 0.6 s is longer than the 0.5 s latency, so the request left pending has been answered by
    // then.
    rig.Until(rig.world.Time() + 0.6);
    const size_t from = rig.trace.lines.size();
    rig.manager->CallHeron();
    EXPECT_EQ(rig.Shown(from), "display show interstitial") << "the kept one loaded in its turn";
  }
}

TEST(AdPacing, NoFullScreenAdShowsWithinTheCapOfTheLastOneOnEitherNetwork) {
  struct Row {
    const char* title;
    float cap;
    double play_between;  // seconds of play between the first ad's close and the second call
    bool second_shows;
  };
  // The 60.05 s lands just past the cap of 60. The row without a cap still waits 0.6 s, because
  // the interstitial requested at the close needs the 0.5 s latency to load.
  const Row rows[] = {
      {"the default cap, 2 s later", 60, 2, false},
      {"the default cap, 59 s later", 60, 59, false},
      {"the default cap, 60 s later", 60, 60.05, true},
      {"a cap of 10 s, 11 s later", 10, 11, true},
      {"no cap", 0, 0.6, true},
  };
  struct Second {
    const char* name;
    std::function<void(AdCalls&)> call;
  } seconds[] = {
      {"a display interstitial", [](AdCalls& a) { a.CallHeron(); }},
      {"a video first", [](AdCalls& a) { a.Tern_Heron(); }},
      {"a rewarded ad", [](AdCalls& a) { a.RewardVideo("gold"); }},
  };
  // Each kind of second ad runs against each cap, since the cap is shared: an interstitial on the
  // display network also holds back a video and a rewarded ad.
  for (const Second& second : seconds)
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(second.name) + " after an interstitial: " + row.title);
      AdNetworkOptions o;
      o.cap = row.cap;
      ManagerRig rig(o);
      rig.Settle();
      rig.manager->CallHeron();
      ASSERT_TRUE(rig.panels().IsOpen());
      // If these 30 s counted, the row with 59 s of play would reach 89 s, pass the cap of 60 and
      // show its ad, and the test would fail.
      rig.ForRun(30);  // the ad's own time does not count as play
      rig.Close(false);
      rig.Until(rig.world.Time() + row.play_between);
      const size_t from = rig.trace.lines.size();
      second.call(*rig.manager);
      rig.Frames(1);
      // The second call is made with the reload already answered, so a closed panel here comes
      // from the cap and not from a missing ad.
      EXPECT_EQ(rig.panels().IsOpen(), row.second_shows) << rig.Shown(from);
      if (!row.second_shows) {
        EXPECT_EQ(rig.Shown(from), "");
      }
    }
}

TEST(AdPacing, NothingShowsBeforeTheFirstMachineNorInTheMiddleOfAScene) {
  struct Row {
    const char* title;
    bool first_after_stage;
    std::function<void(AdCalls&)> scenes;  // the scene changes the world has been through
    bool shows_at_change, shows_mid_scene, reward_offered;
  };
  // The scene changes by name, with their indices as the scene files give them.
  auto through = [](std::vector<std::pair<int, std::string>> scenes) {
    return [scenes](AdCalls& a) {
      for (const auto& [index, name] : scenes) a.OnScene(index, name);
    };
  };
  const std::pair<int, std::string> menu{1, "main_menu"}, loading{2, "Loading"}, metal{3, "metal_delivery"},
      compress{4, "compress"}, melting{5, "melting"}, end{11, "end"};
  const Row rows[] = {
      {"menu and loading screen, no machine yet", true, through({menu, loading}), false, false, false},
      {"metal delivery still going", true, through({loading, metal}), false, false, false},
      {"metal delivery done, on to compress and melting", true, through({loading, metal, compress, melting}), true,
       false, true},
      {"compress entered straight, not after metal delivery", true, through({compress, melting}), false, false, false},
      {"metal delivery left for somewhere else than the next stage", true, through({loading, metal, end}), false,
       false, false},
      {"first=off, the loading screen", false, through({menu, loading}), true, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    AdNetworkOptions o;
    o.first_after_stage = row.first_after_stage;
    ManagerRig rig(o);
    AdPacing(rig.world) = {o.cap, o.first_after_stage, true};
    rig.Settle();
    ASSERT_TRUE(rig.video().IsReady());
    row.scenes(*rig.manager);
    EXPECT_EQ(rig.manager->RewardVideoMayShow(), row.reward_offered);
    rig.Frames(3);  // the scene's starts have run: the middle of the scene
    size_t from = rig.trace.lines.size();
    rig.manager->Heron_Tern();
    rig.manager->Tern_Heron();
    rig.manager->CallHeron();
    rig.Frames(1);
    EXPECT_EQ(rig.Shown(from) != "", row.shows_mid_scene) << rig.Shown(from);
    EXPECT_EQ(rig.Count("display show failed") + rig.Count("video show failed"), 0) << "nothing is even tried";

    rig.manager->OnScene(6, "shaping");  // the next scene's starts run in the frame after its load
    rig.Frames(1);
    from = rig.trace.lines.size();
    rig.manager->CallHeron();
    EXPECT_EQ(rig.Shown(from) != "", row.shows_at_change) << rig.Shown(from);
    if (!row.shows_at_change) {
      EXPECT_EQ(rig.Count("display destroy interstitial"), 0) << "the loaded interstitial is kept for later";
    }
  }
}

TEST(AdPacing, TheRewardedVideoIsOfferedOnlyWhenItMayShow) {
  AdNetworkOptions o;
  o.first_after_stage = false;
  ManagerRig rig(o);
  rig.Settle();
  EXPECT_TRUE(rig.manager->RewardVideoMayShow());
  rig.manager->RewardVideo("gold");
  ASSERT_TRUE(rig.panels().IsOpen());
  EXPECT_FALSE(rig.manager->RewardVideoMayShow()) << "one is up";
  rig.Close(true);
  EXPECT_FALSE(rig.manager->RewardVideoMayShow()) << "within the cap";
  rig.Until(rig.world.Time() + o.cap + 0.1);
  EXPECT_TRUE(rig.manager->RewardVideoMayShow()) << "the cap has passed and a fresh one has loaded";
}

// --- rewards -----------------------------------------------------------------------------

TEST(AdReward, OnlyTheVideoTheChildChoseForARewardAndWatchedToTheEndEarnsIt) {
  struct Row {
    const char* title;
    AdNetworkOptions options;
    std::function<void(AdCalls&)> call;
    bool watch;
    bool rewarded;
    bool warned;
  };
  // A reward needs both the RewardVideo call and a full watch. The rows change one of these at a
  // time: the same ad closed early, then other placements watched to the end. The last row sets
  // failure to 1, so the show itself fails and the warning is logged.
  const Row rows[] = {
      {"the display rewarded ad watched to the end", Options(1, true), [](AdCalls& a) { a.RewardVideo("gold"); },
       true, true, false},
      {"the display rewarded ad closed early", Options(1, true), [](AdCalls& a) { a.RewardVideo("gold"); }, false,
       false, false},
      {"the rewarded video watched to the end", Options(0, true), [](AdCalls& a) { a.RewardVideo("gold"); }, true,
       true, false},
      {"the rewarded video skipped", Options(0, true), [](AdCalls& a) { a.RewardVideo("gold"); }, false, false,
       false},
      {"Heron_Tern's video watched to the end", Options(0, true), [](AdCalls& a) { a.Heron_Tern(); }, true, false,
       false},
      {"Tern_Heron's video watched to the end", Options(1, true), [](AdCalls& a) { a.Tern_Heron(); }, true, false,
       false},
      {"TernInterstitial's video watched to the end", Options(1, true), [](AdCalls& a) { a.TernInterstitial(); },
       true, false, false},
      {"a display interstitial watched to the end", Options(1, false), [](AdCalls& a) { a.CallHeron(); }, true,
       false, false},
      {"a rewarded video that fails to play", Options(0, true, 1), [](AdCalls& a) { a.RewardVideo("gold"); },
       false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    ManagerRig rig(row.options);
    rig.Settle();
    row.call(*rig.manager);
    rig.Frames(1);
    // The row whose show fails opens no panel, and TapClose() would stop on its assertion there.
    if (rig.panels().IsOpen()) rig.Close(row.watch);
    rig.Frames(2);
    // Comparing the whole list also catches a reward that is handed out twice.
    EXPECT_EQ(rig.rewards, row.rewarded ? std::vector<std::string>{"gold"} : std::vector<std::string>{});
    EXPECT_EQ(rig.Logs(kRewardLine), row.rewarded ? 1 : 0);
    EXPECT_EQ(rig.Logs("The ad did not finish due to an error."), row.warned ? 1 : 0);
    EXPECT_FALSE(rig.panels().IsOpen());
  }
}

TEST(AdReward, AVideoInterstitialAfterARewardedOneGrantsNothingMore) {
  AdNetworkOptions o = Options(0, true);
  o.cap = 0;  // two ads in a row
  ManagerRig rig(o);
  rig.Settle();
  rig.manager->RewardVideo("gold");
  rig.Frames(1);
  rig.Close(true);
  ASSERT_EQ(rig.rewards, std::vector<std::string>{"gold"});
  // The wait is longer than the 0.5 s latency.
  rig.Until(rig.world.Time() + 0.6);  // the default video fills again
  rig.manager->Tern_Heron();
  rig.Frames(1);
  ASSERT_TRUE(rig.panels().IsOpen());
  rig.Close(true);
  // The second video was watched to its end as well, so only the placement that asked for it tells
  // the two apart.
  EXPECT_EQ(rig.rewards.size(), 1u) << "the stored reward name is not handed out again";
  EXPECT_EQ(rig.Logs(kRewardLine), 1);
}

TEST(AdReward, TheLineIsWrittenEvenWithNobodySubscribed) {
  ManagerRig rig(Options(1, true));
  // Takes away the rig's own subscriber before anything plays, so the log line cannot depend on
  // one.
  AdCalls::OnRewardCompleted(rig.world).Unsubscribe(rig.reward_subscription);
  rig.Settle();
  rig.manager->RewardVideo("gold");
  rig.Frames(1);
  rig.Close(true);
  EXPECT_EQ(rig.Logs(kRewardLine), 1);
  EXPECT_TRUE(rig.rewards.empty());
}

// --- test units and banners --------------------------------------------------------------

TEST(AdCallsSetup, TestAdsReplacesEveryDisplayUnitButNotTheGameId) {
  struct Row {
    bool test_ads;
    std::string interstitial, rewarded, banner1, banner2, native;
  };
  const Row rows[] = {
      {false, "inter-a", "rewarded-a", "banner-a1", "banner-a2", "native-a"},
      {true, kTestInterstitial, kTestRewarded, kTestBanner, kTestBanner, kTestNative},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.test_ads ? "TestAds" : "own units");
    // The switches have to be set through this callback, before the manager starts and picks its
    // units.
    ManagerRig rig({}, [&](AdCalls& a) {
      a.TestAds = row.test_ads;
      a.TwoBanners = true;
    });
    rig.Settle();
    // The manager does not ask for a native ad by itself; the count of 1 below comes from this
    // call alone.
    rig.manager->RequestNativeAd();
    rig.Frames(1);
    EXPECT_EQ(rig.Count("display request interstitial " + row.interstitial), 1);
    EXPECT_EQ(rig.Count("display request rewarded " + row.rewarded), 1);
    // With test units both slots ask for one id, so the same prefix finds 2 lines. With its own
    // units each banner has its own id and is found once.
    EXPECT_EQ(rig.Count("display request banner " + row.banner1), row.banner1 == row.banner2 ? 2 : 1);
    EXPECT_EQ(rig.Count("display request banner " + row.banner2), row.banner1 == row.banner2 ? 2 : 1);
    EXPECT_EQ(rig.Count("display request native " + row.native), 1);
    EXPECT_EQ(rig.Count("video initialise game-a"), 1);
    // The count above is by prefix and would accept a line ending in "test" too, so this one rules
    // it out.
    EXPECT_EQ(rig.Count("video initialise game-a test"), 0) << "the video network never runs in test mode";
    EXPECT_FALSE(rig.video().TestMode());
    // The requests in the trace use the Android units only, so the replaced iOS units are checked
    // on the fields themselves.
    if (row.test_ads) {
      EXPECT_EQ(rig.manager->Heron_Interstitial_IOS, kTestInterstitial);
      EXPECT_EQ(rig.manager->Heron_Banner_IOS, kTestBanner);
      EXPECT_EQ(rig.manager->Heron_Rewarded_IOS, kTestRewarded);
      EXPECT_EQ(rig.manager->Heron_Native_IOS, kTestNative);
    }
  }
}

TEST(AdCallsSetup, TwoBannersDecidesWhetherASecondBannerIsRequestedAndDrawn) {
  struct Row {
    bool two;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {false, {"Banner Ad 1 Req"}},
      {true, {"Banner Ad 1 Req", "Banner Ad 2 Req"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.two ? "two banners" : "one banner");
    ManagerRig rig({}, [&](AdCalls& a) {
      a.TwoBanners = row.two;
      a._bannerPosition1 = AdPosition::Top;
      a._bannerPosition2 = AdPosition::BottomLeft;
    });
    rig.Until(5);
    std::vector<std::string> banner_lines;
    for (auto& l : rig.recorder.logs)
      if (l.rfind("Banner Ad", 0) == 0) banner_lines.push_back(l);
    EXPECT_EQ(banner_lines, row.lines) << "banners are requested once, never again";
    std::vector<Vec3> strips;
    for (SceneObject* o : rig.world.objects().AllObjects())
      if (o->Name() == "ad_banner" && o->ActiveInHierarchy()) strips.push_back(o->Position());
    ASSERT_EQ(strips.size(), row.lines.size());
    EXPECT_GT(strips[0].y, 0) << "the first banner at the top";
    if (row.two) {
      EXPECT_LT(strips[1].x, 0) << "the second banner at the bottom left";
      EXPECT_LT(strips[1].y, 0);
    }

    size_t live = rig.display().LiveAds();
    rig.manager->RemoveBanner();
    rig.Frames(1);
    EXPECT_EQ(rig.world.objects().Find("ad_banner"), nullptr);
    EXPECT_EQ(rig.display().LiveAds(), live - row.lines.size());
    rig.manager->RemoveBanner();  // nothing left to remove
    EXPECT_EQ(rig.display().LiveAds(), live - row.lines.size());
  }
}

// --- one ad manager ----------------------------------------------------------------------

TEST(AdCallsSetup, ASecondAdManagerRemovesItselfAndTheFirstStaysInCharge) {
  ManagerRig rig({}, [](AdCalls& a) { a.TwoBanners = true; });
  rig.Frames(1);
  EXPECT_EQ(AdCalls::instance(rig.world), rig.manager);
  EXPECT_EQ(kit::AdManager(rig.world), rig.manager);
  EXPECT_TRUE(rig.manager->object().Survives());
  SceneObject& copy = rig.world.CreateObject("AdCalls");
  copy.Add<AdCalls>().TwoBanners = true;
  ObjectId copy_id = copy.Id();
  rig.Frames(1);
  EXPECT_EQ(rig.world.objects().Get(copy_id), nullptr);
  rig.Until(5);
  EXPECT_EQ(AdCalls::instance(rig.world), rig.manager);
  EXPECT_EQ(kit::AdManager(rig.world), rig.manager);
  EXPECT_EQ(rig.display().InitializeCalls(), 1);
  EXPECT_EQ(rig.video().InitializeCalls(), 1);
  EXPECT_EQ(rig.video().Listeners(), 1u);
  EXPECT_EQ(rig.Logs("Banner Ad 1 Req"), 1);
  EXPECT_EQ(rig.Logs("Banner Ad 2 Req"), 1);
}

TEST(AdCallsSetup, FromASceneFileEnteredTwiceOneManagerRunsWithTheSceneSettings) {
  namespace fs = std::filesystem;
  pw::testing::OwnTempDir own{"pw-ad-calls-scene"};
  const fs::path dir = own.path();
  const std::string good = (dir / "menu.json").string(), bad = (dir / "bad.json").string();
  std::ofstream(good) << R"({"index": 1, "name": "menu", "objects": [
    {"name": "Game", "components": [{"class": "AdCalls", "TernIdAndroid": "game-s",
      "Heron_Interstitial_Android": "inter-s", "Heron_Rewarded_Android": "rewarded-s",
      "Heron_Banner_Android1": "banner-s1", "Heron_Banner_Android2": "banner-s2",
      "_bannerType": "SmartBanner", "_bannerPosition1": "Bottom", "_bannerPosition2": 0,
      "TwoBanners": true}]}]})";
  std::ofstream(bad) << R"({"index": 1, "name": "menu", "objects": [
    {"name": "Game", "components": [{"class": "AdCalls", "_bannerPosition1": "Left"}]}]})";

  testing::WorldFixture fx;
  ManagerRig::Lines trace;
  fx.world.AddListener(&trace);
  ComponentRegistry registry;
  registry.Register<AdCalls>();
  fx.world.scenes().SetRegistry(&registry);
  std::string refusal = fx.world.scenes().LoadSceneNow(bad);
  EXPECT_NE(refusal.find("_bannerPosition1"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("TopLeft"), std::string::npos) << "the refusal lists what is allowed: " << refusal;

  ASSERT_EQ(fx.world.scenes().LoadSceneNow(good), "");
  fx.Until(2);
  AdCalls* first = AdCalls::instance(fx.world);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->_bannerType, AdSizes::SmartBanner);
  ASSERT_EQ(fx.world.scenes().LoadSceneNow(good), "");  // the menu entered again
  fx.Until(4);
  EXPECT_EQ(AdCalls::instance(fx.world), first);
  int managers = 0;
  for (SceneObject* o : fx.world.objects().AllObjects()) managers += o->Get<AdCalls>() != nullptr;
  EXPECT_EQ(managers, 1);
  auto has = [&](const std::string& line) { return std::count(trace.lines.begin(), trace.lines.end(), line); };
  EXPECT_EQ(has("video initialise game-s"), 1);
  EXPECT_EQ(has("display request banner banner-s1 flags=child-directed,non-personalised"), 1);
  EXPECT_EQ(has("display request banner banner-s2 flags=child-directed,non-personalised"), 1);
  EXPECT_EQ(has("display request interstitial inter-s flags=child-directed,non-personalised"), 1);
  std::vector<float> ys;
  for (SceneObject* o : fx.world.objects().AllObjects())
    if (o->Name() == "ad_banner") ys.push_back(o->Position().y);
  ASSERT_EQ(ys.size(), 2u);
  EXPECT_LT(ys[0], 0) << "banner 1 at the bottom";
  EXPECT_GT(ys[1], 0) << "banner 2 at the top (position code 0)";
  fx.world.RemoveListener(&trace);
  fs::remove_all(dir);
}

// --- faults ------------------------------------------------------------------------------

TEST(AdChildDirected, EveryRequestOfBothNetworksIsChildDirectedAndNonPersonalised) {
  ManagerRig rig({}, [](AdCalls& m) { m.TwoBanners = true; });
  rig.Settle();
  rig.manager->RequestNativeAd();
  rig.manager->CallHeron();  // shows the loaded interstitial; its close asks for the next one
  rig.Close(false);
  rig.Until(rig.world.Time() + AdNetworkOptions{}.cap + 1);  // past the cap between two full-screen ads
  rig.manager->RewardVideo("coins");
  rig.Close(true);
  rig.Until(rig.world.Time() + 2);
  // Every kind the manager asks for, on both networks, and each request's flags.
  const char* kinds[] = {"display request interstitial", "display request rewarded", "display request banner",
                         "display request native", "video request video", "video request rewardedVideo"};
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    EXPECT_GE(rig.Count(kind), 1) << "the manager made such a request";
  }
  int requests = 0;
  for (const std::string& line : rig.trace.lines) {
    if (line.find(" request ") == std::string::npos || line.find("refused") != std::string::npos) continue;
    ++requests;
    EXPECT_TRUE(line.ends_with(" flags=child-directed,non-personalised")) << line;
  }
  EXPECT_GE(requests, 9);
  EXPECT_EQ(rig.Count("display refused"), 0);
  EXPECT_EQ(rig.Count("video refused"), 0);
  EXPECT_FALSE(rig.recorder.Logged("refused"));
}

TEST(AdFaults, NoFillFailuresAndASilentNetworkLeaveTheGameAsItWas) {
  struct Row {
    const char* title;
    AdNetworkOptions options;
    size_t live;  // ad objects alive at the end: one of each made so far, however often replaced
  };
  AdNetworkOptions silent;
  // With this latency no answer comes at all, not even to the display network's initialisation.
  silent.latency = kNever;
  const Row rows[] = {
      {"no fill", Options(0, false), 3},                   // interstitial, rewarded, banner
      {"every load and show fails", Options(1, true, 1), 3},
      {"the networks never answer", silent, 2},            // no banner: the display network never got ready
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    ManagerRig rig(row.options);
    SceneObject& game = rig.world.CreateObject("play");
    rig.Settle();
    // Twenty rounds of all five placements ask for many replacements, so an ad that was dropped
    // but not destroyed would push the live count above the row's number.
    for (int k = 0; k < 20; ++k) {
      rig.manager->CallHeron();
      rig.manager->Heron_Tern();
      rig.manager->Tern_Heron();
      rig.manager->TernInterstitial();
      rig.manager->RewardVideo("gold");
      rig.Frames(10);
    }
    EXPECT_FALSE(rig.panels().IsOpen());
    EXPECT_TRUE(game.ActiveInHierarchy());
    EXPECT_TRUE(rig.rewards.empty());
    EXPECT_EQ(rig.display().LiveAds(), row.live) << "dropped ads are destroyed, not kept";
    EXPECT_FALSE(rig.world.QuitRequested());
  }
}

TEST(AdFaults, AnswersThatArriveAfterTheManagerIsGoneAreDropped) {
  ManagerRig rig;
  rig.Until(0.2);  // the display network has not answered its initialisation yet
  rig.world.Destroy(rig.manager->object());
  rig.Frames(1);
  EXPECT_EQ(AdCalls::instance(rig.world), nullptr);
  EXPECT_EQ(kit::AdManager(rig.world), nullptr);
  EXPECT_EQ(rig.video().Listeners(), 0u);
  // The display network's answer was due at 0.5 s, so by now it has come and found no manager.
  rig.Until(5);
  EXPECT_EQ(rig.display().LiveAds(), 0u) << "the late initialisation made no ads for a manager that is gone";
  EXPECT_EQ(rig.Count("display request"), 0);

  // A second rig with its own world covers the other moment: the manager goes after its ads have
  // loaded and while one is on screen.
  ManagerRig later;
  later.Settle();
  later.manager->CallHeron();  // a panel is up when the manager goes
  ASSERT_TRUE(later.panels().IsOpen());
  later.world.Destroy(later.manager->object());
  later.Until(later.world.Time() + 2);
  EXPECT_FALSE(later.panels().IsOpen());
  EXPECT_EQ(later.display().LiveAds(), 0u);
}

// --- relays from the scenes --------------------------------------------------------------

TEST(AdRelays, EachLoadingButtonReachesItsPlacement) {
  struct Row {
    const char* handler;
    AdNetworkOptions options;
    const char* shows;
  };
  const Row rows[] = {
      {"JustHeron_InterstitialAd", Options(1, true), "display show interstitial"},
      {"JustTern_SimpleVideoAd", Options(1, true), "video show video"},
      {"Heron_Tern", Options(1, true), "display show interstitial"},
      {"Tern_Heron", Options(1, true), "video show video"},
      {"RewardedVideoAd", Options(1, true), "display show rewarded"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.handler);
    ManagerRig rig(row.options);
    auto& relay = rig.world.CreateObject("buttons").Add<Loading>();
    rig.Settle();
    size_t from = rig.trace.lines.size();
    // The handler is called by name, as the row gives it, and true means that the relay knows that
    // name.
    EXPECT_TRUE(relay.CallHandler(row.handler));
    rig.Frames(1);
    EXPECT_EQ(rig.Shown(from), row.shows);
  }
}

TEST(AdRelays, RewardedVideoAdNamesTheRewardRewardUserBeforeAnyAdShows) {
  ManagerRig rig(Options(0, true));  // only the rewarded video can play
  auto& relay = rig.world.CreateObject("buttons").Add<Loading>();
  rig.Settle();
  relay.RewardedVideoAd();
  // Checked before a frame has run, so the name must be stored within the call itself.
  EXPECT_EQ(rig.manager->Reward(), "RewardUser");
  rig.Frames(1);
  rig.Close(true);
  EXPECT_EQ(rig.rewards, std::vector<std::string>{"RewardUser"});
}

TEST(AdRelays, WithoutAnAdManagerEveryRelayDoesNothing) {
  // No manager is created here, so the relays must cope with finding none.
  testing::WorldFixture fx;
  ManagerRig::Lines trace;
  fx.world.AddListener(&trace);
  auto& relay = fx.world.CreateObject("buttons").Add<Loading>();
  fx.world.CreateObject("start").Add<removecalling>();
  fx.world.CreateObject("native").Add<NativeAd>();
  fx.Frames(1);
  for (const char* h : {"JustHeron_InterstitialAd", "JustTern_SimpleVideoAd", "Heron_Tern", "Tern_Heron", "RewardedVideoAd"})
    relay.CallHandler(h);
  fx.Until(3);
  // Even the networks' initialisation lines are missing, since it is the manager that starts the
  // networks.
  EXPECT_TRUE(trace.lines.empty());
  fx.world.RemoveListener(&trace);
}

TEST(AdRelays, RemovecallingAsksForHeronTernWhenItStarts) {
  ManagerRig rig;
  rig.Settle();
  size_t from = rig.trace.lines.size();
  rig.world.CreateObject("end").Add<removecalling>();
  // An interstitial is already loaded at this point, so the only thing holding the ad back is that
  // the component has not started.
  EXPECT_EQ(rig.Shown(from), "") << "not before its start";
  rig.Frames(1);
  EXPECT_EQ(rig.Shown(from), "display show interstitial");
}

TEST(AdRelays, NativeAdPointsTheManagerAtItselfAndItsAnswerOutlivesItsScene) {
  ManagerRig rig;
  rig.Settle();
  SceneObject& panel = rig.world.CreateObject("native_panel");
  panel.Add<NativeAd>();
  rig.Frames(1);
  // RawImg is read through a handle. It gives the panel while that object lives and null after it
  // is destroyed, as the last checks show.
  EXPECT_EQ(rig.manager->RawImg.get(), &panel);
  EXPECT_EQ(rig.Count("display request native native-a"), 1);
  rig.world.Destroy(panel);  // its scene goes before the network answers
  // One second is twice the latency, so the answer arrives after the panel is gone, and the
  // manager still has to record it.
  rig.Until(rig.world.Time() + 1);
  EXPECT_TRUE(rig.manager->NativeAdLoaded());
  EXPECT_EQ(rig.Logs("Native ad loaded"), 1);
  EXPECT_EQ(rig.manager->RawImg.get(), nullptr);
  EXPECT_FALSE(rig.panels().IsOpen()) << "the game shows no native ad";
}

}  // namespace
}  // namespace pw
