#pragma once
// The ad manager: the one component of its world that talks to the two ad networks, alive for the
// whole run. Heron is the display network (banners, interstitials, rewarded and native ads), Tern
// the video network. Screens and stages call its placements through kit::AdManager(world), which
// is set while the world's first ad manager lives; a second one (its scene entered again) removes
// its own object when it starts. Another world has an ad manager of its own.
//
// Every network answer comes between frames and touches only this component's own fields; an
// answer for an ad that was replaced or destroyed never arrives. No ad fault ever reaches the
// child: a missing fill or a failed load leaves the ad "not loaded", and the next placement call
// or close asks again.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ad_request.h"
#include "platform/component.h"
#include "platform/display_ads.h"
#include "platform/video_ads.h"

namespace pw {

// Size of both banners.
enum class AdSizes { Banner = 0, SmartBanner = 1 };

// An event with one text argument, one for each world: anyone may subscribe; the game itself does not.
class RewardEvent {
 public:
  using Handler = std::function<void(const std::string&)>;
  int Subscribe(Handler h);  // returns the number to unsubscribe with
  void Unsubscribe(int id);
  bool HasSubscribers() const { return !handlers_.empty(); }
  void Raise(const std::string& reward) const;

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 1;
};

class AdCalls : public Component, public kit::AdPlacements, public VideoAdsListener {
 public:
  PW_COMPONENT(AdCalls)
  static void Bind(ClassBuilder<AdCalls>& c);

  ~AdCalls() override;
  void Start() override;

  // --- placements ------------------------------------------------------------------------
  // The display interstitial if it has loaded, else a new request for it.
  void CallHeron() override;
  // The display interstitial if loaded; else a new request, and the default video if ready.
  void Heron_Tern() override;
  // The default video if ready; else the display interstitial if loaded; else a new request.
  void Tern_Heron() override;
  void TernInterstitial() override;
  // Stores the reward name; the display rewarded ad if loaded; else the "rewardedVideo" video if
  // ready, and a new rewarded ad is loaded either way.
  void RewardVideo(const std::string& reward_name);
  void RewardVideo() override { RewardVideo(reward); }  // keeps the stored reward name
  // Destroys the first banner, then the second, whichever exist.
  void RemoveBanner() override;
  // Loads a native ad; it is kept, never shown.
  void RequestNativeAd();

  // --- fields, in the order of the ad manager's data ---------------------------------------
 private:
  std::string reward;  // the name given to the last RewardVideo, raised with the reward

 public:
  // Raised with `reward` whenever a reward of the world's ad manager is earned.
  static RewardEvent& OnRewardCompleted(World& world);
  // The live ad manager of the world; none until the first one starts.
  static AdCalls* instance(World& world);

 private:
  std::unique_ptr<InterstitialAd> interstitial;  // replaced (and the old one destroyed) by each request
  std::unique_ptr<BannerView> bannerView1, bannerView2;
  std::unique_ptr<BannerView> bannerView3;  // never used
  std::unique_ptr<RewardedAd> rewardedAd;   // replaced by each load
  bool nativeAdLoaded = false;
  std::shared_ptr<const NativeAdContent> nativeAd;

 public:
  ObjectRef RawImg;  // the object meant to show the native ad; set by NativeAd, never read
  std::string TernIdIOS, TernIdAndroid;  // the video network's game identifiers; Android is used

 private:
  std::string myPlacementId = "rewardedVideo";  // the video placement of rewarded videos

 public:
  std::string Heron_Interstitial_Android, Heron_Banner_Android1, Heron_Banner_Android2,
      Heron_Rewarded_Android, Heron_Native_Android;
  std::string Heron_Interstitial_IOS, Heron_Banner_IOS, Heron_Rewarded_IOS, Heron_Native_IOS;  // never requested
  AdSizes _bannerType = AdSizes::Banner;
  AdPosition _bannerPosition1 = AdPosition::Top;
  AdPosition _bannerPosition2 = AdPosition::Bottom;
  bool TestAds = false;     // the network's published test units replace the configured ones
  bool TwoBanners = false;  // a second banner is requested

  // The display network's published test units, used when TestAds is on.
  std::string TestInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
  std::string TestBannerUnit = "ca-app-pub-3940256099942544/6300978111";
  std::string TestNativeUnit = "ca-app-pub-3940256099942544/2247696110";
  std::string TestRewardedUnit = "ca-app-pub-3940256099942544/5224354917";

  // --- what tests and the trace look at --------------------------------------------------
  const std::string& Reward() const { return reward; }
  bool NativeAdLoaded() const { return nativeAdLoaded; }
  // A rewarded video would show now if asked (RewardVideo): one is loaded, or the video network
  // has its rewarded placement ready.
  bool RewardVideoCanShow() const { return (rewardedAd && rewardedAd->IsLoaded()) || VideoReady(myPlacementId); }

  // --- video network events --------------------------------------------------------------
  void OnVideoAdsReady(const std::string&) override {}
  void OnVideoAdsDidStart(const std::string&) override {}
  void OnVideoAdsDidFinish(const std::string& placement, ShowResult result) override;
  void OnVideoAdsDidError(const std::string&) override {}

 private:
  void OnDisplayReady();
  void RequestInterstitial();
  void CreateAndLoadRewardedAd();
  void RequestBanner1();
  void RequestBanner2();
  void RewardUser();
  bool InterstitialLoaded() const { return interstitial && interstitial->IsLoaded(); }
  bool VideoReady(const std::string& placement) const;
  std::unique_ptr<BannerView> RequestBanner(const std::string& unit, AdPosition position);

  std::string SetBannerType(const nlohmann::json& v);
  std::string SetBannerPosition1(const nlohmann::json& v);
  std::string SetBannerPosition2(const nlohmann::json& v);

  std::unique_ptr<NativeAdLoader> nativeLoader_;  // the loader of the last RequestNativeAd
  bool interstitial_loading_ = false;              // `interstitial` has a load in flight
  bool listening_ = false;
  // The video the rewardedVideo placement was last shown for by RewardVideo, until it finishes.
  bool reward_video_showing_ = false;
  // Goes with this component: an initialisation answer that arrives after it is gone finds its
  // weak copy empty and does nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace pw
