#include "adnet/video_ads.h"

#include <algorithm>

#include "adnet/ad_panel.h"

namespace pw {

VideoAds& VideoNetwork(World& world) { return world.GetSystem<SimVideoAds>(); }

SimVideoAds::SimVideoAds(World& world) : world_(world), queue_(world) {
  placements_[kDefaultPlacement] = {};
  placements_[kRewardedPlacement] = {};
}

void SimVideoAds::Initialize(const std::string& game_id, bool test_mode) {
  ++initialize_calls_;
  Trace("initialise " + game_id + (test_mode ? " test" : ""));
  if (initializing_ || initialized_) return;  // the first call counts
  initializing_ = true;
  game_id_ = game_id;
  test_mode_ = test_mode;
  queue_.After(options_.latency, [this] {
    initializing_ = false;
    if (game_id_.empty()) {
      Trace("failed initialise: no game identifier");
      Tell([](VideoAdsListener& l) { l.OnVideoAdsDidError("initialise: no game identifier"); });
      return;
    }
    initialized_ = true;
    Trace("initialised");
    for (auto& [name, placement] : placements_) Refill(name);
  });
}

void SimVideoAds::AddListener(VideoAdsListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void SimVideoAds::RemoveListener(VideoAdsListener* listener) { std::erase(listeners_, listener); }

bool SimVideoAds::IsReady(const std::string& placement) const {
  auto it = placements_.find(placement);
  // Within the frequency cap the network has no video to offer.
  return initialized_ && it != placements_.end() && it->second.ready && !Capped();
}

bool SimVideoAds::Capped() const {
  auto& panels = world_.GetSystem<AdPanels>();
  return !panels.IsOpen() && !panels.CapAllows(options_.cap);
}

void SimVideoAds::Show(const std::string& placement) {
  auto fail = [&](const std::string& why) {
    Trace("show failed " + placement + ": " + why);
    Finish(placement, ShowResult::Failed);
  };
  if (Capped()) return fail("frequency cap");
  if (!IsReady(placement)) return fail("not ready");
  Placement& p = placements_[placement];
  p.ready = false;
  if (RollChance(world_, options_.failure)) {
    Refill(placement);
    return fail("the video could not be shown");
  }
  uint64_t panel = world_.GetSystem<AdPanels>().Open(
      {options_.video_seconds, {0.95f, 0.45f, 0.35f, 1}}, [this, placement](bool watched) {
        Trace(std::string(watched ? "close " : "close early ") + placement);
        Finish(placement, watched ? ShowResult::Finished : ShowResult::Skipped);
        Refill(placement);
      });
  if (panel == 0) {
    p.ready = true;  // nothing was shown: the video stays for the next show
    return fail("another ad is on the screen");
  }
  Trace("show " + placement);
  queue_.After(0, [this, placement] { Tell([&](VideoAdsListener& l) { l.OnVideoAdsDidStart(placement); }); });
}

void SimVideoAds::SetMetaData(const MetaData& data) {
  for (auto& [key, value] : data.entries) {
    metadata_[data.category][key] = value;
    Trace("metadata " + data.category + " " + key + "=" + value);
  }
  // A placement refused for want of the flags asks again once they are set.
  if (initialized_ && PrivacyFlags().FitForChildren())
    for (auto& [name, placement] : placements_)
      if (placement.refused) {
        placement.refused = false;
        Refill(name);
      }
}

AdRequest SimVideoAds::PrivacyFlags() const {
  return {MetaDataValue(kPrivacyCategory, "child_directed") == "true",
          MetaDataValue(kPrivacyCategory, "personalised") == "false"};
}

std::optional<std::string> SimVideoAds::MetaDataValue(const std::string& category, const std::string& key) const {
  auto c = metadata_.find(category);
  if (c == metadata_.end()) return std::nullopt;
  auto e = c->second.find(key);
  if (e == c->second.end()) return std::nullopt;
  return e->second;
}

void SimVideoAds::Refill(const std::string& name) {
  if (!options_.video_ready) return;
  queue_.After(options_.latency, [this, name] {
    Placement& p = placements_[name];
    if (p.ready) return;
    const AdRequest flags = PrivacyFlags();
    Trace("request " + name + " flags=" + flags.Flags());
    if (!flags.FitForChildren()) {
      p.refused = true;
      Trace("refused request " + name + ": not child-directed and non-personalised");
      world_.Warn("video network: refused a request for " + name + " with flags " + flags.Flags() +
                  "; a children's app sets the privacy record child_directed=true, personalised=false");
      return;
    }
    p.ready = true;
    Trace("ready " + name);
    Tell([&](VideoAdsListener& l) { l.OnVideoAdsReady(name); });
  });
}

void SimVideoAds::Finish(const std::string& placement, ShowResult result) {
  queue_.After(0, [this, placement, result] {
    Trace("finish " + placement + (result == ShowResult::Finished  ? " watched"
                                   : result == ShowResult::Skipped ? " skipped"
                                                                   : " failed"));
    Tell([&](VideoAdsListener& l) { l.OnVideoAdsDidFinish(placement, result); });
  });
}

template <class F>
void SimVideoAds::Tell(F&& f) {
  // A listener may remove itself (or another) while hearing the event.
  std::vector<VideoAdsListener*> now = listeners_;
  for (VideoAdsListener* l : now)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
}

void SimVideoAds::Trace(const std::string& what) {
  world_.Emit([&](WorldListener& l) { l.OnAd("video", what); });
}

}  // namespace pw
