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
//
// No ad where no child plays: in the parents' corner, behind the grown-ups' gate, on the rest
// scene of a used-up day and once the game has quit (the page's "see you"), the banners are
// hidden and no full-screen ad opens; they come back with the next scene of play.
//
// Pacing (AdPacing, from the --ads option): no full-screen ad shows before the child has finished
// the first machine in this launch (the load of compress after metal delivery), none closer than
// the cap's seconds of play to the last one of either network, and an interstitial or video the
// child did not ask for opens only at a scene change, in the first frame of a scene, never in
// the middle of a stage. A placement that may not show now keeps its loaded ad for a later one
// (or asks for one, as it would have). With first=off and cap=off there is no pacing: every
// placement shows as it is called.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adnet/display_ads.h"
#include "adnet/video_ads.h"
#include "kit/ad_request.h"
#include "platform/component.h"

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

class AdCalls : public Component, public kit::AdPlacements, public VideoAdsListener, public WorldListener {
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

  // Whether the pacing lets a full-screen ad open now: after the first machine (first=stage),
  // outside the cap, with no other one up. `asked` is true for one the child chose to watch,
  // which needs no scene change.
  bool FullScreenMayShow(bool asked) const;
  bool RewardVideoMayShow() const override;
  bool FirstMachineDone() const { return first_machine_done_; }
  // The world's scene changes: the frame of each and the end of the first machine.
  void OnScene(int index, const std::string& name) override;
  void OnQuit() override { KeepBannersAway(); }
  // Each frame: the banners off the screen while no child plays (AdFreeNow), back on after.
  void Update() override { KeepBannersAway(); }
  // The corner, the gate, the rest scene, the quit: a grown-up's or nobody's screen.
  bool AdFreeNow() const;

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
  bool banners_away_ = false;  // hidden by KeepBannersAway
  void KeepBannersAway();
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
  bool scene_listening_ = false;
  bool first_machine_done_ = false;  // the first stage has led on to the next in this launch
  std::string scene_;                // the scene the world is in, as the last change said
  int64_t scene_frame_ = -1;         // the frame in which the scene was loaded
  // The video the rewardedVideo placement was last shown for by RewardVideo, until it finishes.
  bool reward_video_showing_ = false;
  // Goes with this component: an initialisation answer that arrives after it is gone finds its
  // weak copy empty and does nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace pw
