#pragma once
// The display-ad network: banners, interstitials, rewarded ads and native ads. The game reaches it
// only through the ad manager (src/ads/ad_calls.h), and only through this interface.
//
// An ad object is made for one ad unit and belongs to whoever made it; destroying it (or calling
// Destroy) withdraws it: a load in flight is forgotten, a shown panel or banner strip goes away,
// and none of its events come afterwards. An ad object must not outlive the world it came from.
//
// Events are the ad object's std::function members, each optional. They are called on the main
// thread at the start of a frame, never inside the call that caused them, and an event handler may
// destroy the very ad object that called it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "adnet/ad_options.h"
#include "adnet/ad_panel.h"
#include "platform/world.h"

namespace pw {

struct AdError {
  int code = 0;
  std::string message;
};
inline constexpr int kAdErrorInternal = 0;        // a show or load broke inside the network
inline constexpr int kAdErrorInvalidRequest = 1;  // no ad unit identifier, or a request not fit for children
inline constexpr int kAdErrorNetwork = 2;         // the request did not get through
inline constexpr int kAdErrorNoFill = 3;          // answered, but with no ad to give
inline constexpr int kAdErrorFrequencyCap = 4;    // a show too soon after the last full-screen ad

struct AdReward {
  std::string type;
  double amount = 0;
};

// What an interstitial and a rewarded ad share: a full-screen ad that is loaded, shown once and
// then closed.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Shows the loaded ad full-screen; without one, OnAdFailedToShow follows. An ad is shown once.
  virtual void Show() = 0;
  virtual void Destroy() = 0;

  std::function<void()> OnAdLoaded;
  std::function<void(const AdError&)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void(const AdError&)> OnAdFailedToShow;
  std::function<void()> OnAdClosed;
};

class InterstitialAd : public FullScreenAd {};

// As an interstitial; the reward is earned only by staying to the end, before OnAdClosed.
class RewardedAd : public FullScreenAd {
 public:
  std::function<void(const AdReward&)> OnUserEarnedReward;
};

// A banner strip at a fixed place on the screen. It appears when its load succeeds (unless it
// was hidden) and stays, across scene loads, until it is destroyed.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;

  std::function<void()> OnAdLoaded;
  std::function<void(const AdError&)> OnAdFailedToLoad;
};

// What a native ad offers for the game to lay out itself.
struct NativeAdContent {
  std::string headline;
  std::string body;
  std::string call_to_action;
  std::string icon;  // sprite name
};

class NativeAdLoader {
 public:
  virtual ~NativeAdLoader() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Destroy() = 0;

  std::function<void(std::shared_ptr<const NativeAdContent>)> OnNativeAdLoaded;
  std::function<void(const AdError&)> OnAdFailedToLoad;
};

class DisplayAds {
 public:
  virtual ~DisplayAds() = default;
  // Starts the network; `done` follows once it is ready (or never, if the network never answers).
  // Ads may be made and loaded before that.
  virtual void Initialize(std::function<void()> done) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unit_id) = 0;
  virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unit_id) = 0;
  virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& unit_id, AdSize size,
                                                       AdPosition position) = 0;
  virtual std::unique_ptr<NativeAdLoader> CreateNativeAdLoader(const std::string& unit_id) = 0;
};

// The display network of the world: its simulated one, made on first use.
DisplayAds& DisplayNetwork(World& world);

class SimDisplayAd;  // what every simulated ad object shares (display_ads.cpp)

// The simulated network. Loads answer after the options' latency: an error with the failure
// share, else an ad with the fill share, else "no fill"; a load without a unit identifier is
// refused, and so is one whose request is not child-directed and non-personalised (with a warning
// in the log). The trace line of each request names its flags. A show within the options' cap
// (seconds of play since the last full-screen ad of either network) fails and leaves the ad loaded. Interstitials and rewarded ads show in the full-screen panel (ad_panel.h); a show
// fails with the failure share, or while another panel is up. Trace lines go to the listeners'
// OnAd("display", ...).
class SimDisplayAds : public DisplayAds, public System {
 public:
  explicit SimDisplayAds(World& world) : world_(world), queue_(world) {}

  void SetOptions(const AdNetworkOptions& options) { options_ = options; }
  const AdNetworkOptions& Options() const { return options_; }

  void Initialize(std::function<void()> done) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unit_id) override;
  std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unit_id) override;
  std::unique_ptr<BannerView> CreateBannerView(const std::string& unit_id, AdSize size, AdPosition position) override;
  std::unique_ptr<NativeAdLoader> CreateNativeAdLoader(const std::string& unit_id) override;

  void Input() override { queue_.Deliver(); }

  bool Initialized() const { return initialized_; }
  int InitializeCalls() const { return initialize_calls_; }
  // Ad objects made and not yet destroyed.
  size_t LiveAds() const { return live_.size(); }

 private:
  friend class SimDisplayAd;
  uint64_t Register(SimDisplayAd* ad);
  void Unregister(uint64_t id) { live_.erase(id); }
  bool Alive(uint64_t id) const { return live_.count(id) != 0; }
  void Trace(const std::string& what);

  World& world_;
  AdEventQueue queue_;
  AdNetworkOptions options_;
  std::unordered_map<uint64_t, SimDisplayAd*> live_;
  uint64_t next_id_ = 1;  // never reused, so a late answer cannot reach a newer ad
  bool initialized_ = false;
  int initialize_calls_ = 0;
};

}  // namespace pw
