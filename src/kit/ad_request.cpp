#include "kit/ad_request.h"

namespace pw::kit {

namespace {
AdPlacements* g_manager = nullptr;
}

AdPlacements* AdManager() { return g_manager; }
void SetAdManager(AdPlacements* manager) { g_manager = manager; }
void ClearAdManager(AdPlacements* manager) {
  if (g_manager == manager) g_manager = nullptr;
}

void RequestStageAd(StageAd placement) {
  AdPlacements* ads = AdManager();
  if (!ads) return;
  if (placement == StageAd::CallHeron)
    ads->CallHeron();
  else
    ads->Heron_Tern();
}

}  // namespace pw::kit
