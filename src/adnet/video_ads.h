#pragma once
// The video-ad network: video interstitials and rewarded videos, by placement. The game reaches it
// through the ad manager (src/ads/ad_calls.h) and, for consent, through the consent panel.
//
// After Initialize the network gets its placements ready by itself; a listener hears when one is
// ready, when a shown video starts and how it finished. Listener calls come on the main thread at
// the start of a frame, never inside the call that caused them. A listener removes itself before
// it goes away.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "adnet/ad_options.h"
#include "platform/world.h"

namespace pw {

enum class ShowResult { Failed, Skipped, Finished };

class VideoAdsListener {
 public:
  virtual ~VideoAdsListener() = default;
  virtual void OnVideoAdsReady(const std::string& placement) = 0;
  virtual void OnVideoAdsDidStart(const std::string& placement) = 0;
  virtual void OnVideoAdsDidFinish(const std::string& placement, ShowResult result) = 0;
  virtual void OnVideoAdsDidError(const std::string& message) = 0;
};

// A record of settings for the network, such as consent: category "gdpr", entry "consent" = "true".
struct MetaData {
  std::string category;
  std::map<std::string, std::string> entries;
  MetaData& Set(const std::string& key, const std::string& value) {
    entries[key] = value;
    return *this;
  }
};

// The privacy record the video network applies to every request it makes for the game: category
// "privacy", entry "child_directed" = "true" (a child-directed app) and "personalised" = "false"
// (no ads chosen from the user's data). The game sets it before it starts the network.
inline constexpr const char* kPrivacyCategory = "privacy";
inline MetaData ChildDirectedPrivacy() {
  MetaData m{kPrivacyCategory, {}};
  m.Set("child_directed", "true").Set("personalised", "false");
  return m;
}

class VideoAds {
 public:
  virtual ~VideoAds() = default;
  virtual void Initialize(const std::string& game_id, bool test_mode) = 0;
  virtual void AddListener(VideoAdsListener* listener) = 0;
  virtual void RemoveListener(VideoAdsListener* listener) = 0;
  // Whether a video can be shown now for the placement; without one, the default placement.
  virtual bool IsReady(const std::string& placement) const = 0;
  virtual bool IsReady() const = 0;
  virtual void Show(const std::string& placement) = 0;
  virtual void Show() = 0;
  virtual void SetMetaData(const MetaData& data) = 0;
};

// The video network of the world: its simulated one, made on first use.
VideoAds& VideoNetwork(World& world);

// The simulated network. Initialize answers after the options' latency (an empty game identifier
// is refused with an error); then, when the options say videos are ready, each placement becomes
// ready one latency later, and again one latency after each show. A shown video plays in the
// full-screen panel (ad_panel.h) for video_seconds: closed before that it is skipped, after it
// finished. A show fails (finish with Failed) when the placement is not ready, with the failure
// share, or while another panel is up. Trace lines go to the listeners' OnAd("video", ...).
// Within the options' frequency cap (seconds of play since the last full-screen ad of either
// network) no placement is ready and a show fails.
//
// Getting a placement ready is a request to the network; its trace line names the flags of the
// privacy record at that moment. Without both child-directed treatment and no personalisation
// the request is refused (with a warning in the log) and the placement stays unready until the
// record is set right.
class SimVideoAds : public VideoAds, public System {
 public:
  static constexpr const char* kDefaultPlacement = "video";
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  explicit SimVideoAds(World& world);

  void SetOptions(const AdNetworkOptions& options) { options_ = options; }
  const AdNetworkOptions& Options() const { return options_; }

  void Initialize(const std::string& game_id, bool test_mode) override;
  void AddListener(VideoAdsListener* listener) override;
  void RemoveListener(VideoAdsListener* listener) override;
  bool IsReady(const std::string& placement) const override;
  bool IsReady() const override { return IsReady(kDefaultPlacement); }
  void Show(const std::string& placement) override;
  void Show() override { Show(kDefaultPlacement); }
  void SetMetaData(const MetaData& data) override;

  void Input() override { queue_.Deliver(); }

  bool Initialized() const { return initialized_; }
  int InitializeCalls() const { return initialize_calls_; }
  const std::string& GameId() const { return game_id_; }
  bool TestMode() const { return test_mode_; }
  size_t Listeners() const { return listeners_.size(); }
  // The value of a metadata entry the game has set, or nothing.
  std::optional<std::string> MetaDataValue(const std::string& category, const std::string& key) const;

 private:
  struct Placement {
    bool ready = false;
    bool refused = false;  // its last request lacked the privacy flags
  };
  AdRequest PrivacyFlags() const;
  bool Capped() const;  // within the frequency cap of the last full-screen ad
  void Refill(const std::string& name);
  void Finish(const std::string& placement, ShowResult result);
  template <class F>
  void Tell(F&& f);
  void Trace(const std::string& what);

  World& world_;
  AdEventQueue queue_;
  AdNetworkOptions options_;
  std::vector<VideoAdsListener*> listeners_;
  std::map<std::string, Placement> placements_;
  std::map<std::string, std::map<std::string, std::string>> metadata_;
  std::string game_id_;
  bool test_mode_ = false;
  bool initializing_ = false, initialized_ = false;
  int initialize_calls_ = 0;
};

}  // namespace pw
