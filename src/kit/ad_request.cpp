/*
 * Keeps one ad manager pointer per world and passes a stage's request to the active world's
 * manager, or drops it when none is registered.
 */
#include "kit/ad_request.h"

#include "platform/world.h"

namespace pw::kit {

namespace {
struct AdRegistration {
  AdPlacements* manager = nullptr;
};
}  // namespace

AdPlacements* AdManager(World& world) { return world.State<AdRegistration>().manager; }
void SetAdManager(World& world, AdPlacements* manager) { world.State<AdRegistration>().manager = manager; }
void ClearAdManager(World& world, AdPlacements* manager) {
  AdPlacements*& registered = world.State<AdRegistration>().manager;
  // A manager that goes after another has registered must not wipe out the newer entry.
  if (registered == manager) registered = nullptr;
}

void RequestStageAd(StageAd placement) {
  AdPlacements* ads = AdManager(World::Active());
  if (!ads) return;
  if (placement == StageAd::CallHeron)
    ads->CallHeron();
  else
    ads->Heron_Tern();
}

}  // namespace pw::kit
