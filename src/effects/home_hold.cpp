#include "effects/home_hold.h"

#include <algorithm>

#include "kit/verbs.h"
#include "platform/scene_object.h"
#include "platform/touch_target.h"
#include "platform/world.h"

namespace pw {

namespace {
constexpr float kSwell = 0.2f;  // the button grows by a fifth while it is held
}  // namespace

void HomeHold::OnPointerDown() {
  held_ = true;
  since_ = world().Time();
  progress_ = 0;
}

void HomeHold::OnPointerUp() { Reset(); }

void HomeHold::OfferTouch(TouchOffers& offers) const { offers.Target(*this, TouchKind::kHold, Readiness::kLive); }

void HomeHold::Reset() {
  held_ = false;
  progress_ = 0;
  object().SetLocalScale({1, 1, 1});
}

void HomeHold::Update() {
  if (!held_ || gone_) return;
  progress_ = std::clamp(static_cast<float>((world().Time() - since_) / std::max(0.05f, seconds)), 0.0f, 1.0f);
  const float s = 1 + kSwell * progress_;
  object().SetLocalScale({s, s, 1});
  if (progress_ >= 1) {
    gone_ = true;
    kit::LoadHome();
  }
}

}  // namespace pw
