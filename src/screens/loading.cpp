#include "screens/loading.h"

#include "kit/ad_request.h"
#include "kit/verbs.h"

namespace pw {

void loading::Start() {
  if (SceneObject* left_over = world().Find("cycle")) world().Destroy(*left_over);
  kit::Invoke(*this, "W8", 5.8f);
  kit::RequestStageAd(kit::StageAd::CallHeron);
}

void loading::W8() { kit::LoadNext(); }

}  // namespace pw
