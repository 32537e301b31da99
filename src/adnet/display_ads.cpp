#include "adnet/display_ads.h"

#include "platform/scene_object.h"

namespace pw {

// What every simulated ad object shares: its unit, where its load stands, and the rule that an
// answer reaches it only while it lives.
class SimDisplayAd {
 public:
  enum class State { kIdle, kLoading, kLoaded, kShowing, kUsed, kDestroyed };

  SimDisplayAd(SimDisplayAds& net, std::string kind, std::string unit)
      : net_(net), kind_(std::move(kind)), unit_(std::move(unit)) {
    id_ = net_.Register(this);
  }
  virtual ~SimDisplayAd() = default;  // the concrete class calls Withdraw first

 protected:
  // Runs `fn` after `delay` unless this ad is destroyed by then.
  void Later(float delay, std::function<void()> fn) {
    net_.queue_.After(delay, [net = &net_, id = id_, fn = std::move(fn)] {
      if (net->Alive(id)) fn();
    });
  }
  // Calls an event on a copy: the handler may destroy this ad (and with it the original).
  template <class F, class... A>
  static void Fire(const F& event, const A&... args) {
    if (!event) return;
    F copy = event;
    copy(args...);
  }

  void StartLoad(const AdRequest& request) {
    if (state_ == State::kDestroyed || state_ == State::kShowing) return;
    state_ = State::kLoading;
    const uint64_t serial = ++load_serial_;
    const bool fit = request.FitForChildren();
    net_.Trace("request " + kind_ + " " + unit_ + " flags=" + request.Flags());
    if (!fit) {
      net_.Trace("refused request " + kind_ + ": not child-directed and non-personalised");
      net_.world_.Warn("display network: refused a " + kind_ + " request for " + unit_ + " with flags " +
                       request.Flags() + "; a children's app sends child-directed, non-personalised requests");
    }
    Later(net_.options_.latency, [this, serial, fit] {
      if (serial != load_serial_ || state_ != State::kLoading) return;  // a newer load took over
      AdError error;
      if (!fit) {
        error = {kAdErrorInvalidRequest, "not child-directed and non-personalised"};
      } else if (unit_.empty()) {
        error = {kAdErrorInvalidRequest, "no ad unit identifier"};
      } else if (RollChance(net_.world_, net_.options_.failure)) {
        error = {kAdErrorNetwork, "network error"};
      } else if (!RollChance(net_.world_, net_.options_.fill)) {
        error = {kAdErrorNoFill, "no fill"};
      } else {
        state_ = State::kLoaded;
        net_.Trace("loaded " + kind_);
        Loaded();
        return;
      }
      state_ = State::kIdle;
      net_.Trace("failed " + kind_ + ": " + error.message);
      LoadFailed(error);
    });
  }
  virtual void Loaded() = 0;
  virtual void LoadFailed(const AdError& error) = 0;

  // Opens the full-screen panel for a loaded ad; `failed` hears why it could not.
  bool OpenPanel(float watch_seconds, Color color, const std::function<void(const AdError&)>& failed) {
    AdError error;
    auto& panels = net_.world_.GetSystem<AdPanels>();
    if (state_ != State::kLoaded) {
      error = {kAdErrorInternal, "the ad is not loaded"};
    } else if (!panels.IsOpen() && !panels.CapAllows(net_.options_.cap)) {
      // Too soon after the last full-screen ad: the ad stays loaded for a later show.
      error = {kAdErrorFrequencyCap, "frequency cap: another full-screen ad showed less than " +
                                         std::to_string(static_cast<int>(net_.options_.cap)) + " s of play ago"};
    } else if (RollChance(net_.world_, net_.options_.failure)) {
      state_ = State::kUsed;
      error = {kAdErrorInternal, "the ad could not be shown"};
    } else {
      panel_ = panels.Open(
          {watch_seconds, color}, [net = &net_, id = id_, this](bool watched) {
            if (!net->Alive(id)) return;
            panel_ = 0;
            state_ = State::kUsed;
            net_.Trace(std::string(watched ? "close " : "close early ") + kind_);
            Closed(watched);
          });
      if (panel_ != 0) {
        state_ = State::kShowing;
        net_.Trace("show " + kind_);
        return true;
      }
      error = {kAdErrorInternal, "another ad is on the screen"};
    }
    net_.Trace("show failed " + kind_ + ": " + error.message);
    Later(0, [failed, error] { failed(error); });
    return false;
  }
  virtual void Closed(bool /*watched*/) {}

  // Destroy: nothing of this ad is heard or seen again.
  void Withdraw() {
    if (state_ == State::kDestroyed) return;
    state_ = State::kDestroyed;
    if (panel_) net_.world_.GetSystem<AdPanels>().Dismiss(panel_);
    panel_ = 0;
    net_.Unregister(id_);
    net_.Trace("destroy " + kind_);
  }

  World& world() const { return net_.world_; }
  const AdNetworkOptions& options() const { return net_.options_; }
  void Trace(const std::string& what) const { net_.Trace(what); }

  SimDisplayAds& net_;
  uint64_t id_ = 0;
  std::string kind_, unit_;
  State state_ = State::kIdle;
  uint64_t load_serial_ = 0;
  uint64_t panel_ = 0;
};

namespace {

// An interstitial or a rewarded ad: the same load and show, with its own look and close.
template <class Ad>
class SimFullScreen : public Ad, public SimDisplayAd {
 public:
  SimFullScreen(SimDisplayAds& net, const char* kind, std::string unit) : SimDisplayAd(net, kind, std::move(unit)) {}
  void LoadAd(const AdRequest& request) override { StartLoad(request); }
  bool IsLoaded() const override { return state_ == State::kLoaded; }
  void Show() override {
    if (state_ == State::kDestroyed) return;
    if (OpenPanel(WatchSeconds(), Tint(), [this](const AdError& e) { Fire(this->OnAdFailedToShow, e); }))
      Later(0, [this] { Fire(this->OnAdOpening); });
  }
  void Destroy() override { Withdraw(); }

 protected:
  virtual float WatchSeconds() = 0;
  virtual Color Tint() const = 0;

 private:
  void Loaded() override { Fire(this->OnAdLoaded); }
  void LoadFailed(const AdError& e) override { Fire(this->OnAdFailedToLoad, e); }
};

class SimInterstitial final : public SimFullScreen<InterstitialAd> {
 public:
  SimInterstitial(SimDisplayAds& net, std::string unit) : SimFullScreen(net, "interstitial", std::move(unit)) {}
  ~SimInterstitial() override { Withdraw(); }

 private:
  float WatchSeconds() override { return 0; }
  Color Tint() const override { return {0.35f, 0.6f, 0.95f, 1}; }
  void Closed(bool) override {
    Later(0, [this] { Fire(OnAdClosed); });
  }
};

class SimRewarded final : public SimFullScreen<RewardedAd> {
 public:
  SimRewarded(SimDisplayAds& net, std::string unit) : SimFullScreen(net, "rewarded", std::move(unit)) {}
  ~SimRewarded() override { Withdraw(); }

 private:
  float WatchSeconds() override { return options().video_seconds; }
  Color Tint() const override { return {0.55f, 0.85f, 0.4f, 1}; }
  void Closed(bool watched) override {
    // Two answers, so a reward handler that destroys this ad also ends the close.
    if (watched) {
      Trace("reward rewarded");
      Later(0, [this] { Fire(OnUserEarnedReward, AdReward{"coins", 1}); });
    }
    Later(0, [this] { Fire(OnAdClosed); });
  }
};

class SimBanner final : public BannerView, public SimDisplayAd {
 public:
  SimBanner(SimDisplayAds& net, std::string unit, AdSize size, AdPosition position)
      : SimDisplayAd(net, "banner", std::move(unit)), size_(size), position_(position) {}
  ~SimBanner() override {
    on_screen_ = false;  // a banner dropped with its owner says nothing more
    visible_ = false;
    Destroy();
  }
  void LoadAd(const AdRequest& request) override { StartLoad(request); }
  void Show() override { SetVisible(true); }
  void Hide() override { SetVisible(false); }
  void Destroy() override {
    if (SceneObject* o = world().objects().Get(strip_)) world().Destroy(*o);
    strip_ = {};
    TraceOnScreen();
    Withdraw();
  }

 private:
  void SetVisible(bool visible) {
    if (state_ == State::kDestroyed) return;
    visible_ = visible;
    if (SceneObject* o = world().objects().Get(strip_)) o->SetActive(visible);
    TraceOnScreen();
  }
  void Loaded() override {
    if (!world().objects().Get(strip_)) strip_ = MakeBannerObject(world(), size_, position_).Id();
    if (SceneObject* o = world().objects().Get(strip_)) o->SetActive(visible_);
    TraceOnScreen();
    Fire(OnAdLoaded);
  }
  // The trace says when the strip comes onto the screen and when it goes: at its load (unless
  // hidden), at a show or hide, at its end.
  void TraceOnScreen() {
    const bool now = visible_ && world().objects().Get(strip_) != nullptr;
    if (now == on_screen_) return;
    on_screen_ = now;
    Trace(std::string(now ? "show " : "hide ") + kind_);
  }
  void LoadFailed(const AdError& e) override { Fire(OnAdFailedToLoad, e); }

  AdSize size_;
  AdPosition position_;
  bool visible_ = true;
  bool on_screen_ = false;
  ObjectId strip_;
};

class SimNativeLoader final : public NativeAdLoader, public SimDisplayAd {
 public:
  SimNativeLoader(SimDisplayAds& net, std::string unit) : SimDisplayAd(net, "native", std::move(unit)) {}
  ~SimNativeLoader() override { Withdraw(); }
  void LoadAd(const AdRequest& request) override { StartLoad(request); }
  void Destroy() override { Withdraw(); }

 private:
  void Loaded() override {
    state_ = State::kIdle;  // a loader can load again
    Fire(OnNativeAdLoaded, std::make_shared<const NativeAdContent>(
                               NativeAdContent{"A new game to try", "Build, paint and play.", "Open", "star"}));
  }
  void LoadFailed(const AdError& e) override { Fire(OnAdFailedToLoad, e); }
};

}  // namespace

DisplayAds& DisplayNetwork(World& world) { return world.GetSystem<SimDisplayAds>(); }

void SimDisplayAds::Initialize(std::function<void()> done) {
  ++initialize_calls_;
  Trace("initialise");
  queue_.After(initialized_ ? 0 : options_.latency, [this, done = std::move(done)] {
    if (!initialized_) Trace("initialised");
    initialized_ = true;
    if (done) done();
  });
}

std::unique_ptr<InterstitialAd> SimDisplayAds::CreateInterstitial(const std::string& unit_id) {
  return std::make_unique<SimInterstitial>(*this, unit_id);
}

std::unique_ptr<RewardedAd> SimDisplayAds::CreateRewardedAd(const std::string& unit_id) {
  return std::make_unique<SimRewarded>(*this, unit_id);
}

std::unique_ptr<BannerView> SimDisplayAds::CreateBannerView(const std::string& unit_id, AdSize size,
                                                            AdPosition position) {
  return std::make_unique<SimBanner>(*this, unit_id, size, position);
}

std::unique_ptr<NativeAdLoader> SimDisplayAds::CreateNativeAdLoader(const std::string& unit_id) {
  return std::make_unique<SimNativeLoader>(*this, unit_id);
}

uint64_t SimDisplayAds::Register(SimDisplayAd* ad) {
  uint64_t id = next_id_++;
  live_[id] = ad;
  return id;
}

void SimDisplayAds::Trace(const std::string& what) {
  world_.Emit([&](WorldListener& l) { l.OnAd("display", what); });
}

}  // namespace pw
