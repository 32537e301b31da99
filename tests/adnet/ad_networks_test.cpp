// The simulated display and video networks: when and how loads answer, the full-screen panel that
// covers the game until the child closes it, banners where they belong, videos skipped or watched.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adnet/ad_options.h"
#include "adnet/ad_panel.h"
#include "adnet/display_ads.h"
#include "adnet/video_ads.h"
#include "platform/box_shape.h"
#include "platform/draw_list.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

using testing::kStep;

// What the game sends with every load: a child-directed, non-personalised request.
const AdRequest kChild = AdRequest::ChildDirected();

struct AdLines : WorldListener {
  std::vector<std::string> lines;  // "display request interstitial u1", "video show video"
  void OnAd(std::string_view network, std::string_view what) override {
    lines.push_back(std::string(network) + " " + std::string(what));
  }
  int Count(std::string_view prefix) const {
    int n = 0;
    for (auto& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
  }
};

// A world with the simulated networks, their trace, and a finger.
struct AdRig : testing::WorldFixture {
  explicit AdRig(AdNetworkOptions options = {}) {
    world.AddListener(&trace);
    ConfigureAdNetworks(world, options);
    video().SetMetaData(ChildDirectedPrivacy());  // as the game sets it before it starts the network
  }
  ~AdRig() { world.RemoveListener(&trace); }
  SimDisplayAds& display() { return world.GetSystem<SimDisplayAds>(); }
  SimVideoAds& video() { return world.GetSystem<SimVideoAds>(); }
  AdPanels& panels() { return world.GetSystem<AdPanels>(); }
  void Tap(Vec3 at) {
    auto& input = world.GetSystem<PointerInput>();
    input.Press(0, at);
    Frames(1);
    input.Release(0, at);
    Frames(1);
  }
  void TapClose() {
    ASSERT_TRUE(panels().IsOpen());
    for (SceneObject* c : panels().Panel()->Children())
      if (c->Name() == "ad_close") return Tap(c->Position());
    FAIL() << "the panel has no close button";
  }
  AdLines trace;
};

// A game button that counts its taps.
class Counter : public Component {
 public:
  PW_COMPONENT(Counter)
  static void Bind(ClassBuilder<Counter>& c) { c.Handler("hit", &Counter::hit); }
  void hit() { ++hits; }
  int hits = 0;
};

Counter& MakeGameButton(World& world, Vec3 at) {
  SceneObject& o = world.CreateObject("play");
  o.SetPosition(at);
  o.Add<SpriteRenderer>().sorting_order = 50;
  o.Add<BoxShape2D>().size = {2, 2, 0};
  auto& button = o.Add<TapButton>();
  button.target = ObjectRef(o);
  button.handler = "hit";
  return o.Add<Counter>();
}

// --- loads -------------------------------------------------------------------------------

// Makes one kind of display ad, hooked to report its load answer; the holder keeps it alive.
struct Kind {
  const char* name;
  std::function<std::shared_ptr<void>(SimDisplayAds&, const std::string& unit, std::function<void()> loaded,
                                      std::function<void(const AdError&)> failed, const AdRequest& request)>
      make;
};

const Kind kKinds[] = {
    {"interstitial",
     [](SimDisplayAds& n, const std::string& unit, auto loaded, auto failed, const AdRequest& request) {
       std::shared_ptr<InterstitialAd> ad = n.CreateInterstitial(unit);
       ad->OnAdLoaded = loaded;
       ad->OnAdFailedToLoad = failed;
       ad->LoadAd(request);
       return std::shared_ptr<void>(ad);
     }},
    {"rewarded",
     [](SimDisplayAds& n, const std::string& unit, auto loaded, auto failed, const AdRequest& request) {
       std::shared_ptr<RewardedAd> ad = n.CreateRewardedAd(unit);
       ad->OnAdLoaded = loaded;
       ad->OnAdFailedToLoad = failed;
       ad->LoadAd(request);
       return std::shared_ptr<void>(ad);
     }},
    {"banner",
     [](SimDisplayAds& n, const std::string& unit, auto loaded, auto failed, const AdRequest& request) {
       std::shared_ptr<BannerView> ad = n.CreateBannerView(unit, AdSize::Banner, AdPosition::Top);
       ad->OnAdLoaded = loaded;
       ad->OnAdFailedToLoad = failed;
       ad->LoadAd(request);
       return std::shared_ptr<void>(ad);
     }},
    {"native",
     [](SimDisplayAds& n, const std::string& unit, auto loaded, auto failed, const AdRequest& request) {
       std::shared_ptr<NativeAdLoader> ad = n.CreateNativeAdLoader(unit);
       ad->OnNativeAdLoaded = [loaded](std::shared_ptr<const NativeAdContent> c) {
         if (c && !c->headline.empty()) loaded();
       };
       ad->OnAdFailedToLoad = failed;
       ad->LoadAd(request);
       return std::shared_ptr<void>(ad);
     }},
};

TEST(AdDisplayNetwork, EveryKindOfLoadAnswersAfterTheLatencyWithFillOrTheRightError) {
  struct Row {
    const char* title;
    float fill, failure, latency;
    const char* unit;
    const char* want;  // "loaded", "error <code>" or "nothing"
  };
  const Row rows[] = {
      {"a healthy network fills", 1, 0, 0.5f, "unit-1", "loaded"},
      {"a network with no ads to give", 0, 0, 0.5f, "unit-1", "error 3"},
      {"a broken network fails before the fill is looked at", 1, 1, 0.5f, "unit-1", "error 2"},
      {"a request without a unit is refused", 1, 0, 0.5f, "", "error 1"},
      {"a slow network", 1, 0, 3, "unit-1", "loaded"},
      {"a network that never answers", 1, 0, kNever, "unit-1", "nothing"},
  };
  for (const Kind& kind : kKinds)
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(kind.name) + ": " + row.title);
      AdNetworkOptions o;
      o.fill = row.fill;
      o.failure = row.failure;
      o.latency = row.latency;
      AdRig rig(o);
      std::string got = "nothing";
      double at = -1;
      auto ad = kind.make(
          rig.display(), row.unit, [&] { got = "loaded", at = rig.world.Time(); },
          [&](const AdError& e) { got = "error " + std::to_string(e.code), at = rig.world.Time(); }, kChild);
      rig.Until(std::isinf(row.latency) ? 60 : row.latency - kStep);
      if (!std::isinf(row.latency)) {
        EXPECT_EQ(got, "nothing") << "answered early, at " << at;
      }
      rig.Until(std::isinf(row.latency) ? 120 : row.latency + 2 * kStep);
      EXPECT_EQ(got, row.want);
      if (at >= 0) {
        EXPECT_NEAR(at, row.latency, 1.5 * kStep);
      }
    }
}

TEST(AdDisplayNetwork, EveryKindOfLoadIsRefusedUnlessChildDirectedAndNonPersonalised) {
  struct Row {
    const char* title;
    AdRequest request;
    const char* flags;  // as the request's trace line names them
    bool refused;
  };
  const Row rows[] = {
      {"an empty request", {}, "none", true},
      {"child-directed but personalised", {true, false}, "child-directed", true},
      {"non-personalised but not child-directed", {false, true}, "non-personalised", true},
      {"both flags", AdRequest::ChildDirected(), "child-directed,non-personalised", false},
  };
  for (const Kind& kind : kKinds)
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(kind.name) + ": " + row.title);
      AdRig rig;
      std::string got = "nothing";
      auto ad = kind.make(
          rig.display(), "unit-1", [&] { got = "loaded"; },
          [&](const AdError& e) { got = "error " + std::to_string(e.code); }, row.request);
      rig.Until(1);
      EXPECT_EQ(rig.trace.Count(std::string("display request ") + kind.name + " unit-1 flags=" + row.flags), 1)
          << "the request's line names its flags";
      EXPECT_EQ(got, row.refused ? "error 1" : "loaded");
      EXPECT_EQ(rig.trace.Count("display refused request"), row.refused ? 1 : 0);
      EXPECT_EQ(rig.recorder.Logged("display network: refused"), row.refused) << "a refusal is a warning in the log";
    }
}

TEST(AdDisplayNetwork, AnAdDestroyedOrReloadedBeforeItsAnswerHearsOnlyTheLatestLoad) {
  AdRig rig;  // latency 0.5
  int loaded = 0, failed = 0;
  auto dropped = rig.display().CreateInterstitial("unit-1");
  dropped->OnAdLoaded = [&] { ++loaded; };
  dropped->LoadAd(kChild);
  rig.Until(0.2);
  dropped.reset();
  EXPECT_EQ(rig.display().LiveAds(), 0u) << "a dropped ad is withdrawn, not kept";
  EXPECT_EQ(rig.trace.Count("display destroy interstitial"), 1);

  auto again = rig.display().CreateRewardedAd("unit-2");
  double at = -1;
  again->OnAdLoaded = [&] { ++loaded, at = rig.world.Time(); };
  again->OnAdFailedToLoad = [&](const AdError&) { ++failed; };
  again->LoadAd(kChild);
  rig.Until(0.4);
  again->LoadAd(kChild);  // the first answer (due at 0.7) belongs to a load that was replaced
  rig.Until(3);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_NEAR(at, 0.9, 1.5 * kStep);
}

TEST(AdDisplayNetwork, TheSameSeedGivesTheSameFillAndAnotherSeedAnother) {
  auto run = [](uint64_t seed) {
    AdNetworkOptions o;
    o.fill = 0.5f;
    o.failure = 0.2f;
    AdRig rig(o);
    rig.world.random().Seed(seed);
    std::string answers;
    std::vector<std::unique_ptr<InterstitialAd>> ads;
    for (int k = 0; k < 24; ++k) {
      ads.push_back(rig.display().CreateInterstitial("unit"));
      ads.back()->OnAdLoaded = [&] { answers += 'L'; };
      ads.back()->OnAdFailedToLoad = [&](const AdError& e) { answers += e.code == kAdErrorNoFill ? 'n' : 'x'; };
      ads.back()->LoadAd(kChild);
      rig.Frames(1);
    }
    rig.Until(2);
    return answers;
  };
  std::string a = run(11);
  EXPECT_EQ(a.size(), 24u);
  EXPECT_EQ(a, run(11));
  EXPECT_NE(a, run(12));
  EXPECT_NE(a.find('L'), std::string::npos);
  EXPECT_NE(a.find('n'), std::string::npos);
  EXPECT_NE(a.find('x'), std::string::npos);
}

// --- the full-screen panel ---------------------------------------------------------------

class AdPanel : public ::testing::Test, public AdRig {};

TEST_F(AdPanel, AnInterstitialCoversTheGameUntilTheChildClosesIt) {
  Counter& game = MakeGameButton(world, {1, 0, 0});
  auto ad = display().CreateInterstitial("unit-1");
  int opened = 0, closed = 0;
  ad->OnAdOpening = [&] { ++opened; };
  ad->OnAdClosed = [&] { ++closed; };
  ad->LoadAd(kChild);
  Until(0.6);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  ASSERT_TRUE(panels().IsOpen());
  SceneObject* panel = world.objects().Find("ad_panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Tag(), "advertisement");
  EXPECT_TRUE(panel->Survives());
  EXPECT_GE(panel->Get<SpriteRenderer>()->sorting_order, kPanelSortingOrder);
  EXPECT_FALSE(ad->IsLoaded()) << "an ad is shown once";

  Tap({1, 0, 0});
  EXPECT_EQ(game.hits, 0) << "the game under an open panel gets no taps";
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 0);

  TapClose();
  Frames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(panels().IsOpen());
  EXPECT_EQ(world.objects().Find("ad_panel"), nullptr);
  EXPECT_EQ(world.objects().Find("ad_close"), nullptr);
  Tap({1, 0, 0});
  EXPECT_EQ(game.hits, 1) << "taps reach the game again once the panel is gone";
}

TEST_F(AdPanel, AShowFailsWithoutALoadedAdOrWhileAnotherPanelIsUp) {
  auto first = display().CreateInterstitial("unit-1");
  auto second = display().CreateInterstitial("unit-2");
  std::vector<std::string> heard;
  first->OnAdFailedToShow = [&](const AdError&) { heard.push_back("first failed to show"); };
  second->OnAdFailedToShow = [&](const AdError&) { heard.push_back("second failed to show"); };
  first->Show();  // nothing loaded yet
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>({"first failed to show"}));
  EXPECT_FALSE(panels().IsOpen());

  first->LoadAd(kChild);
  second->LoadAd(kChild);
  Until(0.6);
  first->Show();
  second->Show();
  Frames(1);
  EXPECT_EQ(heard.back(), "second failed to show");
  EXPECT_EQ(world.GetSystem<AdPanels>().Panel(), world.objects().Find("ad_panel"));
  int panels_up = 0;
  for (SceneObject* o : world.objects().AllObjects()) panels_up += o->Name() == "ad_panel";
  EXPECT_EQ(panels_up, 1);
}

TEST_F(AdPanel, ShowFailsWithTheFailureShareAndTheGameGoesOn) {
  AdNetworkOptions o;
  o.failure = 1;
  auto ad = display().CreateInterstitial("unit-1");
  bool failed_show = false;
  ad->OnAdFailedToShow = [&](const AdError&) { failed_show = true; };
  ad->LoadAd(kChild);
  Until(0.6);
  ASSERT_TRUE(ad->IsLoaded());
  display().SetOptions(o);  // the network breaks after the load
  ad->Show();
  Frames(1);
  EXPECT_TRUE(failed_show);
  EXPECT_FALSE(panels().IsOpen());
}

TEST_F(AdPanel, APanelStaysOverASceneLoadOnlyWhileItIsShown) {
  namespace fs = std::filesystem;
  pw::testing::OwnTempDir own{"pw-ad-panel"};
  const fs::path dir = own.path();
  std::string scene = (dir / "scene.json").string();
  std::ofstream(scene) << R"({"index": 3, "name": "stage", "objects": [{"name": "crane"}]})";
  ComponentRegistry registry;
  world.scenes().SetRegistry(&registry);
  ASSERT_EQ(world.scenes().LoadSceneNow(scene), "");

  auto ad = display().CreateInterstitial("unit-1");
  ad->LoadAd(kChild);
  Until(0.6);
  ad->Show();
  Frames(1);
  ASSERT_EQ(world.scenes().LoadSceneNow(scene), "");
  EXPECT_NE(world.objects().Find("ad_panel"), nullptr) << "the child is still looking at it";
  EXPECT_NE(world.objects().Find("crane"), nullptr);
  TapClose();
  Frames(1);
  ASSERT_EQ(world.scenes().LoadSceneNow(scene), "");
  for (SceneObject* o : world.objects().AllObjects()) EXPECT_NE(o->Tag(), "advertisement") << o->Name();
  fs::remove_all(dir);
}

TEST_F(AdPanel, DestroyingAShownAdTakesItsPanelAwaySilently) {
  auto ad = display().CreateInterstitial("unit-1");
  int closed = 0;
  ad->OnAdClosed = [&] { ++closed; };
  ad->LoadAd(kChild);
  Until(0.6);
  ad->Show();
  ASSERT_TRUE(panels().IsOpen());
  ad->Destroy();
  Frames(2);
  EXPECT_FALSE(panels().IsOpen());
  EXPECT_EQ(world.objects().Find("ad_panel"), nullptr);
  EXPECT_EQ(closed, 0);
}

// --- rewarded display ads ----------------------------------------------------------------

TEST_F(AdPanel, ARewardedAdRewardsOnlyAViewerWhoStaysToTheEnd) {
  struct Row {
    const char* title;
    double close_after;  // seconds the panel stays up
    std::vector<std::string> want;
  };
  const Row rows[] = {
      {"closed at once", 0.1, {"closed"}},
      {"closed just before the end", 4.9, {"closed"}},
      {"watched to the end", 5.05, {"reward coins", "closed"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    AdRig rig;  // videos run 5 s
    auto ad = rig.display().CreateRewardedAd("unit-r");
    std::vector<std::string> heard;
    ad->OnUserEarnedReward = [&](const AdReward& r) { heard.push_back("reward " + r.type); };
    ad->OnAdClosed = [&] { heard.push_back("closed"); };
    ad->LoadAd(kChild);
    rig.Until(0.6);
    ad->Show();
    rig.ForRun(row.close_after);
    rig.TapClose();  // the close lands one frame after the press
    rig.Frames(1);
    EXPECT_EQ(heard, row.want);
  }
}

// --- banners -----------------------------------------------------------------------------

TEST(AdBanner, ALoadedBannerIsDrawnAtItsSizeAndPlaceAndGoesWhenDestroyed) {
  struct Row {
    AdSize size;
    AdPosition position;
    Vec3 center, extent;
  };
  const float w = 16.0f / 3;  // design half width
  const Row rows[] = {
      {AdSize::Banner, AdPosition::Top, {0, 3 - 0.415f, 0}, {5.33f, 0.83f, 0}},
      {AdSize::Banner, AdPosition::BottomRight, {w - 2.665f, -3 + 0.415f, 0}, {5.33f, 0.83f, 0}},
      {AdSize::Banner, AdPosition::TopLeft, {-(w - 2.665f), 3 - 0.415f, 0}, {5.33f, 0.83f, 0}},
      {AdSize::Banner, AdPosition::Center, {0, 0, 0}, {5.33f, 0.83f, 0}},
      {AdSize::SmartBanner, AdPosition::Bottom, {0, -3 + 0.265f, 0}, {2 * w, 0.53f, 0}},
      {AdSize::SmartBanner, AdPosition::TopRight, {0, 3 - 0.265f, 0}, {2 * w, 0.53f, 0}},
  };
  auto drawn = [](World& world) {
    DrawList list;
    list.Build(world);
    std::vector<DrawItem> out;
    for (auto& item : list.Items())
      if (item.sorting_order == kBannerSortingOrder) out.push_back(item);
    return out;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.position) * 10 + static_cast<int>(row.size));
    AdRig rig;
    auto banner = rig.display().CreateBannerView("unit-b", row.size, row.position);
    banner->LoadAd(kChild);
    rig.Until(0.4);
    EXPECT_TRUE(drawn(rig.world).empty()) << "nothing shows before the load";
    rig.Until(0.6);
    auto items = drawn(rig.world);
    ASSERT_EQ(items.size(), 1u);
    Vec3 at = items[0].transform.Translation();
    EXPECT_NEAR(at.x, row.center.x, 1e-3);
    EXPECT_NEAR(at.y, row.center.y, 1e-3);
    EXPECT_NEAR(items[0].transform.m[0], row.extent.x, 1e-3);
    EXPECT_NEAR(items[0].transform.m[5], row.extent.y, 1e-3);

    banner->Hide();
    EXPECT_TRUE(drawn(rig.world).empty());
    banner->Show();
    EXPECT_EQ(drawn(rig.world).size(), 1u);
    banner->Destroy();
    rig.Frames(1);
    EXPECT_TRUE(drawn(rig.world).empty());
    EXPECT_EQ(rig.world.objects().Find("ad_banner"), nullptr);
  }
}

TEST(AdBanner, ABannerWithNoFillDrawsNothing) {
  AdNetworkOptions o;
  o.fill = 0;
  AdRig rig(o);
  auto banner = rig.display().CreateBannerView("unit-b", AdSize::Banner, AdPosition::Bottom);
  banner->LoadAd(kChild);
  rig.Until(2);
  EXPECT_EQ(rig.world.objects().Find("ad_banner"), nullptr);
}

// --- the video network -------------------------------------------------------------------

struct VideoEars : VideoAdsListener {
  std::vector<std::string> heard;
  void OnVideoAdsReady(const std::string& p) override { heard.push_back("ready " + p); }
  void OnVideoAdsDidStart(const std::string& p) override { heard.push_back("start " + p); }
  void OnVideoAdsDidFinish(const std::string& p, ShowResult r) override {
    heard.push_back("finish " + p +
                    (r == ShowResult::Finished ? " finished" : r == ShowResult::Skipped ? " skipped" : " failed"));
  }
  void OnVideoAdsDidError(const std::string& m) override { heard.push_back("error " + m); }
};

class AdVideoNetwork : public ::testing::Test, public AdRig {
 protected:
  AdVideoNetwork() { video().AddListener(&ears); }
  ~AdVideoNetwork() override { video().RemoveListener(&ears); }
  VideoEars ears;
};

TEST_F(AdVideoNetwork, PlacementsGetReadyOneLatencyAfterTheInitialisationAnswers) {
  video().Initialize("game-7", true);
  EXPECT_FALSE(video().IsReady());
  Until(0.95);
  EXPECT_TRUE(video().Initialized());
  EXPECT_FALSE(video().IsReady());
  Until(1.05);
  EXPECT_TRUE(video().IsReady());
  EXPECT_TRUE(video().IsReady("rewardedVideo"));
  EXPECT_FALSE(video().IsReady("nonesuch"));
  EXPECT_EQ(ears.heard, std::vector<std::string>({"ready rewardedVideo", "ready video"}));
  EXPECT_EQ(video().GameId(), "game-7");
  EXPECT_TRUE(video().TestMode());
}

TEST_F(AdVideoNetwork, NoVideoIsEverReadyWithoutAGameIdOrWithVideosOff) {
  video().Initialize("", false);
  Until(5);
  EXPECT_FALSE(video().IsReady());
  EXPECT_EQ(ears.heard, std::vector<std::string>({"error initialise: no game identifier"}));

  AdNetworkOptions off;
  off.video_ready = false;
  AdRig rig(off);
  rig.video().Initialize("game-7", false);
  rig.Until(5);
  EXPECT_TRUE(rig.video().Initialized());
  EXPECT_FALSE(rig.video().IsReady());
  EXPECT_FALSE(rig.video().IsReady("rewardedVideo"));
}

TEST(AdVideoShow, AVideoIsSkippedWatchedOrFailedAndComesBackAfterwards) {
  struct Row {
    const char* title;
    float failure;
    bool ready;
    bool another_panel_up;
    double close_after;  // < 0: no panel to close
    const char* want;
    bool ready_after_show;  // a video that was not shown stays for the next show
  };
  const Row rows[] = {
      {"closed after a second", 0, true, false, 1, "finish video skipped", false},
      {"watched to the end", 0, true, false, 5.05, "finish video finished", false},
      {"not ready", 0, false, false, -1, "finish video failed", false},
      {"the network breaks", 1, true, false, -1, "finish video failed", false},
      {"another ad on the screen", 0, true, true, -1, "finish video failed", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    AdRig rig;
    VideoEars ears;
    rig.video().AddListener(&ears);
    rig.video().Initialize("game-7", false);
    if (row.ready) rig.Until(1.1);
    if (row.another_panel_up) rig.panels().Open({0, {}}, nullptr);
    AdNetworkOptions o;
    o.failure = row.failure;
    o.cap = 0;  // the video comes back for a next show at once
    rig.video().SetOptions(o);
    ears.heard.clear();
    rig.video().Show();
    EXPECT_EQ(rig.video().IsReady(), row.ready_after_show);
    if (row.close_after >= 0) {
      rig.ForRun(row.close_after);
      rig.TapClose();
    }
    rig.Frames(2);
    ASSERT_FALSE(ears.heard.empty());
    EXPECT_EQ(ears.heard.back(), row.want);
    if (row.close_after >= 0) {
      EXPECT_EQ(ears.heard.front(), "start video");
    }
    if (row.ready) {
      rig.ForRun(0.55);  // (the other panel, where there is one, is still up)
      EXPECT_TRUE(rig.video().IsReady()) << "the placement fills again one latency later";
    }
    rig.video().RemoveListener(&ears);
  }
}

TEST_F(AdVideoNetwork, ConsentIsKeptAsMetadataAndARemovedListenerHearsNothing) {
  video().SetMetaData(MetaData{"gdpr", {}}.Set("consent", "true"));
  EXPECT_EQ(video().MetaDataValue("gdpr", "consent"), "true");
  EXPECT_EQ(video().MetaDataValue("gdpr", "other"), std::nullopt);
  EXPECT_EQ(trace.Count("video metadata gdpr consent=true"), 1);

  video().RemoveListener(&ears);
  video().Initialize("game-7", false);
  Until(2);
  EXPECT_TRUE(video().IsReady());
  EXPECT_TRUE(ears.heard.empty());
}

TEST(AdVideoPrivacy, ARequestWithoutThePrivacyRecordIsRefusedUntilItIsSet) {
  struct Row {
    const char* title;
    MetaData record;
    const char* flags;
    bool refused;
  };
  const Row rows[] = {
      {"no privacy record", MetaData{"gdpr", {{"consent", "true"}}}, "none", true},
      {"child-directed but personalised", MetaData{kPrivacyCategory, {{"child_directed", "true"}}}, "child-directed",
       true},
      {"not personalised, not child-directed",
       MetaData{kPrivacyCategory, {{"child_directed", "false"}, {"personalised", "false"}}}, "non-personalised", true},
      {"the game's record", ChildDirectedPrivacy(), "child-directed,non-personalised", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    testing::WorldFixture fx;  // a network without the record the test rig sets
    AdLines trace;
    fx.world.AddListener(&trace);
    SimVideoAds& video = fx.world.GetSystem<SimVideoAds>();
    video.SetMetaData(row.record);
    video.Initialize("game-7", false);
    fx.Until(2);
    EXPECT_EQ(trace.Count(std::string("video request video flags=") + row.flags), 1);
    EXPECT_EQ(trace.Count(std::string("video request rewardedVideo flags=") + row.flags), 1);
    EXPECT_EQ(video.IsReady(), !row.refused);
    EXPECT_EQ(video.IsReady("rewardedVideo"), !row.refused);
    EXPECT_EQ(fx.recorder.Logged("video network: refused"), row.refused);
    if (row.refused) {
      // Set right, the refused placements ask again.
      video.SetMetaData(ChildDirectedPrivacy());
      fx.Until(3);
      EXPECT_TRUE(video.IsReady());
      EXPECT_TRUE(video.IsReady("rewardedVideo"));
    }
    fx.world.RemoveListener(&trace);
  }
}

}  // namespace
}  // namespace pw
