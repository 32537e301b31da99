#include "effects/home_hold.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/factory_flow.h"
#include "kit/verbs.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/touch_target.h"
#include "platform/world.h"
#include "shell/game_manager.h"

namespace pw {

namespace {
constexpr float kDotSize = 0.17f;
// Soft dots in the ink of the button's outline, half see-through: the ring is seen on the light
// walls of every stage without looking like one of the stage's bright buttons.
constexpr Color kDot{0.18f, 0.19f, 0.26f, 0};
constexpr float kLitAlpha = 0.6f;
}  // namespace

void HomeHold::Start() {
  object().SetPosition(kCorner);
  const int order = [&] {
    const auto* sprite = object().Get<SpriteRenderer>();
    return sprite ? sprite->sorting_order + 2 : 100;
  }();
  // Clockwise from the top, as a clock's hand goes round.
  for (int k = 0; k < kRingDots; ++k) {
    const float a = kPi / 2 - 2 * kPi * static_cast<float>(k) / kRingDots;
    SceneObject& dot = world().CreateObject("home_ring_" + std::to_string(k + 1), &object());
    dot.SetLocalPosition({kRingRadius * std::cos(a), kRingRadius * std::sin(a), 0});
    AddSprite(dot, "particle", kDot, {kDotSize, kDotSize, 0}, order);
    ring_.push_back(ObjectRef(dot));
  }
}

void HomeHold::OfferTouch(TouchOffers& offers) const { offers.Target(*this, TouchKind::kHold, Readiness::kLive); }

int HomeHold::LitDots() const { return static_cast<int>(std::floor(progress_ * kRingDots + 1e-4f)); }

void HomeHold::ShowRing() {
  // Most frames nobody holds the button: the ring stays as it is.
  if (progress_ == shown_) return;
  shown_ = progress_;
  const float lit = progress_ * kRingDots;
  for (int k = 0; k < static_cast<int>(ring_.size()); ++k) {
    SceneObject* dot = ring_[k].get();
    auto* sprite = dot ? dot->Get<SpriteRenderer>() : nullptr;
    if (!sprite) continue;
    // The dot being lit now fades in as the hold reaches it.
    sprite->color.a = kLitAlpha * std::clamp(lit - static_cast<float>(k), 0.0f, 1.0f);
  }
}

void HomeHold::Update() {
  if (gone_) return;
  const float step = world().DeltaTime() / std::max(0.05f, seconds);
  progress_ = std::clamp(held_ ? progress_ + step : progress_ - kDrain * step, 0.0f, 1.0f);
  ShowRing();
  if (progress_ < 1) return;
  gone_ = true;
  // A stage left is where the next play comes back to. Leaving a place off the factory's way (the
  // garage, the workshop) changes nothing of that: a look into the garage between a trip home and
  // the next play still comes back to the stage, and after a finished round the end screen has
  // already cleared it.
  const std::string& here = world().scenes().SceneName();
  if (kit::FactoryFlow::Of(world()).IsStage(here)) GameManager::Instance(world()).home_from = here;
  kit::LoadHome();
}

}  // namespace pw
