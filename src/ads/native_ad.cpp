#include "ads/native_ad.h"

#include "ads/ad_calls.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw {

void NativeAd::Start() {
  // The ad manager among the active objects of the loaded scenes; a copy that is on its way out
  // (a second ad manager) does not count.
  AdCalls* ads = nullptr;
  for (SceneObject* o : world().objects().AllObjects()) {
    if (!o->ActiveInHierarchy() || o->PendingRemoval()) continue;
    if ((ads = o->Get<AdCalls>())) break;
  }
  if (!ads) return;
  _ads = ObjectRef(ads->object());
  ads->RawImg = ObjectRef(object());
  ads->RequestNativeAd();
}

}  // namespace pw
