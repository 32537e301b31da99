#include "ads/ad_calls.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

#include "adnet/ad_panel.h"
#include "kit/factory_flow.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "shell/parental_gate.h"
#include "shell/play_clock.h"

namespace pw {

namespace {

// The position in the table is the enumerator's value, because SetEnum casts the index. Reordering
// either side alone would silently change what scene files mean.
constexpr std::array<std::string_view, 7> kPositionNames = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                                            "BottomLeft", "BottomRight", "Center"};
constexpr std::array<std::string_view, 2> kSizeNames = {"Banner", "SmartBanner"};

// A scene file names an enumerator or gives its number.
template <class E, size_t N>
std::string SetEnum(E& out, const nlohmann::json& v, const std::array<std::string_view, N>& names) {
  for (size_t k = 0; k < N; ++k)
    if ((v.is_string() && v.get<std::string>() == names[k]) ||
        (v.is_number_unsigned() && v.get<uint64_t>() == k)) {
      out = static_cast<E>(k);
      return {};
    }
  std::string expected = "one of";
  for (size_t k = 0; k < N; ++k) expected += (k ? ", " : " ") + std::string(names[k]);
  return expected + " (or its number, 0 to " + std::to_string(N - 1) + ")";
}

// What each world keeps of its ad manager, from before the first one starts to the world's end.
struct AdManagerRecord {
  // Not owned. Null until a manager has started, and again after that manager is destroyed.
  AdCalls* live = nullptr;
  RewardEvent reward_completed;
};

}  // namespace

// --- the reward event --------------------------------------------------------------------

int RewardEvent::Subscribe(Handler h) {
  // Ids count upwards and are not reused after Unsubscribe, so an old id cannot remove a later
  // subscriber.
  handlers_.emplace_back(next_, std::move(h));
  return next_++;
}

void RewardEvent::Unsubscribe(int id) {
  std::erase_if(handlers_, [id](auto& p) { return p.first == id; });
}

void RewardEvent::Raise(const std::string& reward) const {
  // The copy fixes who is called in this round: a handler removed during it still runs, and one
  // added during it waits for the next Raise.
  auto now = handlers_;  // a handler may unsubscribe
  for (auto& [id, h] : now)
    if (h) h(reward);
}

// --- the component -----------------------------------------------------------------------

void AdCalls::Bind(ClassBuilder<AdCalls>& c) {
  // These strings are the keys scene files use, so they must stay as they are even if a member is
  // renamed. The banner type and positions go through setters because their values need checking.
  c.Field("RawImg", &AdCalls::RawImg)
      .Field("TernIdIOS", &AdCalls::TernIdIOS)
      .Field("TernIdAndroid", &AdCalls::TernIdAndroid)
      .Field("myPlacementId", &AdCalls::myPlacementId)
      .Field("Heron_Interstitial_Android", &AdCalls::Heron_Interstitial_Android)
      .Field("Heron_Banner_Android1", &AdCalls::Heron_Banner_Android1)
      .Field("Heron_Banner_Android2", &AdCalls::Heron_Banner_Android2)
      .Field("Heron_Rewarded_Android", &AdCalls::Heron_Rewarded_Android)
      .Field("Heron_Native_Android", &AdCalls::Heron_Native_Android)
      .Field("Heron_Interstitial_IOS", &AdCalls::Heron_Interstitial_IOS)
      .Field("Heron_Banner_IOS", &AdCalls::Heron_Banner_IOS)
      .Field("Heron_Rewarded_IOS", &AdCalls::Heron_Rewarded_IOS)
      .Field("Heron_Native_IOS", &AdCalls::Heron_Native_IOS)
      .Field("_bannerType", "Banner or SmartBanner (or 0, 1)", &AdCalls::SetBannerType)
      .Field("_bannerPosition1", "Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight or Center",
             &AdCalls::SetBannerPosition1)
      .Field("_bannerPosition2", "Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight or Center",
             &AdCalls::SetBannerPosition2)
      .Field("TestAds", &AdCalls::TestAds)
      .Field("TwoBanners", &AdCalls::TwoBanners)
      .Field("TestInterstitialUnit", &AdCalls::TestInterstitialUnit)
      .Field("TestBannerUnit", &AdCalls::TestBannerUnit)
      .Field("TestNativeUnit", &AdCalls::TestNativeUnit)
      .Field("TestRewardedUnit", &AdCalls::TestRewardedUnit)
      .Handler("CallHeron", &AdCalls::CallHeron)
      .Handler("Heron_Tern", &AdCalls::Heron_Tern)
      .Handler("Tern_Heron", &AdCalls::Tern_Heron)
      .Handler("TernInterstitial", &AdCalls::TernInterstitial)
      .Handler("RemoveBanner", &AdCalls::RemoveBanner)
      .Handler("RequestNativeAd", &AdCalls::RequestNativeAd);
}

std::string AdCalls::SetBannerType(const nlohmann::json& v) { return SetEnum(_bannerType, v, kSizeNames); }
std::string AdCalls::SetBannerPosition1(const nlohmann::json& v) { return SetEnum(_bannerPosition1, v, kPositionNames); }
std::string AdCalls::SetBannerPosition2(const nlohmann::json& v) { return SetEnum(_bannerPosition2, v, kPositionNames); }

// Works before any manager has started, and subscriptions stay when a manager is destroyed.
RewardEvent& AdCalls::OnRewardCompleted(World& world) { return world.State<AdManagerRecord>().reward_completed; }
AdCalls* AdCalls::instance(World& world) { return world.State<AdManagerRecord>().live; }

AdCalls::~AdCalls() {
  AdCalls*& live = world().State<AdManagerRecord>().live;
  if (live == this) live = nullptr;
  kit::ClearAdManager(world(), this);
  // The ads go with their unique pointers, which withdraws them from the network.
  if (listening_) VideoNetwork(world()).RemoveListener(this);
  if (scene_listening_) world().RemoveListener(this);
}

void AdCalls::Start() {
  AdCalls*& live = world().State<AdManagerRecord>().live;
  if (live && live != this) {
    // The first one stays in charge: no second initialisation, listener or banners.
    world().Destroy(object());
    return;
  }
  live = this;
  kit::SetAdManager(world(), this);
  object().MarkSurvives();
  // The scene this one starts in was loaded in the frame before its starts run.
  scene_ = world().scenes().SceneName();
  scene_frame_ = world().Frame() - 1;
  world().AddListener(this);
  scene_listening_ = true;

  // Every request of the video network is child-directed and not personalised: the record is set
  // before the network starts. (The display network gets the same flags with each request.)
  VideoNetwork(world()).SetMetaData(ChildDirectedPrivacy());
  // The video network never runs in its test mode, whatever TestAds says.
  VideoNetwork(world()).Initialize(TernIdAndroid, false);
  if (TestAds) {
    Heron_Interstitial_IOS = Heron_Interstitial_Android = TestInterstitialUnit;
    Heron_Banner_IOS = Heron_Banner_Android1 = Heron_Banner_Android2 = TestBannerUnit;
    Heron_Native_IOS = Heron_Native_Android = TestNativeUnit;
    Heron_Rewarded_IOS = Heron_Rewarded_Android = TestRewardedUnit;
  }
  VideoNetwork(world()).AddListener(this);
  listening_ = true;
  DisplayNetwork(world()).Initialize([alive = std::weak_ptr<int>(alive_), this] {
    if (!alive.expired()) OnDisplayReady();
  });
}

void AdCalls::OnDisplayReady() {
  CreateAndLoadRewardedAd();
  RequestInterstitial();
  RequestBanner1();
  if (TwoBanners) RequestBanner2();
}

// --- placements --------------------------------------------------------------------------

void AdCalls::OnScene(int, const std::string& name) {
  // The first machine of the factory's order has been played when it leads on to the next scene.
  const kit::FactoryFlow& flow = kit::FactoryFlow::Of(world());
  if (scene_ == flow.First(kit::FlowRole::kStage) && name == flow.Next(scene_)) first_machine_done_ = true;
  scene_ = name;
  scene_frame_ = world().Frame();
}

bool AdCalls::AdFreeNow() const {
  World& w = world();
  const std::string& scene = w.scenes().SceneName();
  return scene == kCornerScene || scene == kClosedScene || w.QuitRequested() || ParentalGate::Open(w) != nullptr;
}

void AdCalls::KeepBannersAway() {
  const bool away = AdFreeNow();
  if (away == banners_away_) return;
  banners_away_ = away;
  for (BannerView* banner : {bannerView1.get(), bannerView2.get()})
    if (banner) away ? banner->Hide() : banner->Show();
}

bool AdCalls::FullScreenMayShow(bool asked) const {
  if (AdFreeNow()) return false;
  const AdPacingRules& rules = AdPacing(world());
  if (rules.first_after_stage && !first_machine_done_) return false;
  const AdPanels& panels = world().GetSystem<AdPanels>();
  if (panels.IsOpen() || !panels.CapAllows(rules.cap)) return false;
  // The starts of a scene run in the frame after its load.
  return asked || !rules.at_scene_change || world().Frame() <= scene_frame_ + 1;
}

bool AdCalls::RewardVideoMayShow() const {
  if (!FullScreenMayShow(true)) return false;
  return (rewardedAd && rewardedAd->IsLoaded()) || VideoReady(myPlacementId);
}

void AdCalls::CallHeron() {
  if (!InterstitialLoaded())
    RequestInterstitial();
  else if (FullScreenMayShow(false))
    interstitial->Show();
}

void AdCalls::Heron_Tern() {
  const bool may_show = FullScreenMayShow(false);
  if (InterstitialLoaded()) {
    if (may_show) interstitial->Show();
    return;
  }
  RequestInterstitial();
  if (may_show && VideoReady({})) VideoNetwork(world()).Show();
}

void AdCalls::Tern_Heron() {
  const bool may_show = FullScreenMayShow(false);
  if (may_show && VideoReady({}))
    VideoNetwork(world()).Show();
  else if (!InterstitialLoaded())
    RequestInterstitial();
  else if (may_show)
    interstitial->Show();
}

void AdCalls::TernInterstitial() { Tern_Heron(); }

void AdCalls::RewardVideo(const std::string& reward_name) {
  reward = reward_name;
  const bool may_show = FullScreenMayShow(true);
  if (rewardedAd && rewardedAd->IsLoaded()) {
    if (may_show) rewardedAd->Show();
    return;
  }
  if (may_show && VideoReady(myPlacementId)) {
    reward_video_showing_ = true;
    VideoNetwork(world()).Show(myPlacementId);
  }
  CreateAndLoadRewardedAd();
}

void AdCalls::RemoveBanner() {
  if (bannerView1) {
    bannerView1->Destroy();
    bannerView1.reset();
  }
  if (bannerView2) {
    bannerView2->Destroy();
    bannerView2.reset();
  }
}

bool AdCalls::VideoReady(const std::string& placement) const {
  VideoAds& video = VideoNetwork(world());
  return placement.empty() ? video.IsReady() : video.IsReady(placement);
}

// --- requests ----------------------------------------------------------------------------

void AdCalls::RequestInterstitial() {
  // An interstitial still loading stays: it is the one that shows once it has loaded. (Replacing
  // it threw away the menu's request when the network's own start-up one came.) A loaded, shown,
  // closed or failed one is replaced.
  if (interstitial && interstitial_loading_) return;
  interstitial = DisplayNetwork(world()).CreateInterstitial(Heron_Interstitial_Android);
  // Set before LoadAd, so a result reported during that call is not overwritten.
  interstitial_loading_ = true;
  interstitial->OnAdLoaded = [this] { interstitial_loading_ = false; };
  // No retry: the next call asks again.
  interstitial->OnAdFailedToLoad = [this](const AdError&) { interstitial_loading_ = false; };
  interstitial->OnAdClosed = [this] { RequestInterstitial(); };
  interstitial->LoadAd(AdRequest::ChildDirected());
}

void AdCalls::CreateAndLoadRewardedAd() {
  rewardedAd = DisplayNetwork(world()).CreateRewardedAd(Heron_Rewarded_Android);
  // A failed ad stays in place unloaded, so RewardVideo falls back to the video network and then
  // creates a new one.
  rewardedAd->OnAdFailedToLoad = [](const AdError&) {};
  // The reward hangs on this callback and not on closing, so an ad closed without earning it
  // raises nothing.
  rewardedAd->OnUserEarnedReward = [this](const AdReward&) { RewardUser(); };
  rewardedAd->OnAdClosed = [this] { CreateAndLoadRewardedAd(); };
  rewardedAd->LoadAd(AdRequest::ChildDirected());
}

std::unique_ptr<BannerView> AdCalls::RequestBanner(const std::string& unit, AdPosition position) {
  auto size = _bannerType == AdSizes::SmartBanner ? AdSize::SmartBanner : AdSize::Banner;
  auto banner = DisplayNetwork(world()).CreateBannerView(unit, size, position);
  banner->LoadAd(AdRequest::ChildDirected());
  return banner;
}

void AdCalls::RequestBanner1() {
  world().Info("Banner Ad 1 Req");
  bannerView1 = RequestBanner(Heron_Banner_Android1, _bannerPosition1);
  if (banners_away_) bannerView1->Hide();
}

void AdCalls::RequestBanner2() {
  world().Info("Banner Ad 2 Req");
  bannerView2 = RequestBanner(Heron_Banner_Android2, _bannerPosition2);
  if (banners_away_) bannerView2->Hide();
}

void AdCalls::RequestNativeAd() {
  // Held in a member so the loader outlives this call. A repeated request replaces it, but the
  // previous nativeAd stays until new content arrives.
  nativeLoader_ = DisplayNetwork(world()).CreateNativeAdLoader(Heron_Native_Android);
  nativeLoader_->OnNativeAdLoaded = [this](std::shared_ptr<const NativeAdContent> ad) {
    world().Info("Native ad loaded");
    nativeAdLoaded = true;
    nativeAd = std::move(ad);
  };
  nativeLoader_->LoadAd(AdRequest::ChildDirected());
}

// --- rewards -----------------------------------------------------------------------------

void AdCalls::RewardUser() {
  if (const RewardEvent& event = OnRewardCompleted(world()); event.HasSubscribers()) event.Raise(reward);
  world().Info("Give User Coins Reward **** Reward Ad complted ");
}

void AdCalls::OnVideoAdsDidFinish(const std::string& placement, ShowResult result) {
  // Only the video the child chose to watch for a reward, watched to the end, earns it; a video
  // interstitial watched to the end earns nothing.
  const bool for_reward = reward_video_showing_ && placement == myPlacementId;
  // Cleared after for_reward is computed and for any result, so a skipped or failed video cannot
  // make a later one pay. A finish for another placement leaves the flag set.
  if (placement == myPlacementId) reward_video_showing_ = false;
  if (result == ShowResult::Failed)
    world().Warn("The ad did not finish due to an error.");
  else if (result == ShowResult::Finished && for_reward)
    RewardUser();
}

}  // namespace pw
