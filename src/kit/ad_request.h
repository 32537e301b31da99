#pragma once
// What scenes ask of the ad manager. The ad manager registers itself in its world while it lives;
// callers check that it exists before every call, so a scene played without it (or before
// consent) just goes on. Each world has its own registration.

namespace pw {
class World;
}

namespace pw::kit {

class AdPlacements {
 public:
  virtual ~AdPlacements() = default;
  virtual void CallHeron() = 0;         // a display interstitial, or load one for next time
  virtual void Heron_Tern() = 0;        // display interstitial, else a video
  virtual void Tern_Heron() = 0;        // video, else a display interstitial
  virtual void TernInterstitial() = 0;  // a video interstitial
  virtual void RewardVideo() = 0;       // a rewarded video the child chose to watch
  virtual void RemoveBanner() = 0;
  // Whether a rewarded video would show if the child asked for one now: one is ready and the
  // pacing of full-screen ads allows it. A button that offers one shows only while this holds.
  virtual bool RewardVideoMayShow() const { return false; }
};

// The live ad manager of the world, or nullptr.
AdPlacements* AdManager(World& world);
void SetAdManager(World& world, AdPlacements* manager);
void ClearAdManager(World& world, AdPlacements* manager);  // only if it is the registered one

// The request most stages make when their scene starts, before the rest of the start routine:
// of the ad manager of the world running the stage.
enum class StageAd { CallHeron, Heron_Tern };
void RequestStageAd(StageAd placement);

}  // namespace pw::kit
