#include "platform/tap_button.h"

#include <algorithm>
#include <cmath>

#include "platform/asset_sink.h"
#include "platform/audio.h"
#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/scheduler.h"
#include "platform/sprite.h"
#include "platform/touch_target.h"
#include "platform/world.h"

namespace pw {

void TapButton::OnEnable() {
  // Back from inactive with a press or its wait cut short: ready for the next press.
  if (!held_) return;
  RestoreScale();
  held_ = pressing_ = shown_held_ = false;
  ShowSprite(up_sprite);
}

void TapButton::Update() {
  if (!pressing_) return;
  float goal = shown_held_ ? press_scale : 1.0f;
  if (factor_ == goal) return;
  // The step per frame is linear: with press_scale 1.1, scale_time 0.05 and a frame of 1/60 s it
  // is 0.1 / 60 / 0.05, about 0.033, so growing takes about three frames. A scale_time of 0 gives
  // an infinite step, which the clamp below turns into a jump to goal.
  float pace = scale_time > 0 ? std::fabs(press_scale - 1) * world().DeltaTime() / scale_time : INFINITY;
  factor_ = factor_ < goal ? std::min(goal, factor_ + pace) : std::max(goal, factor_ - pace);
  object().SetLocalScale(factor_ == 1 ? base_scale_ : base_scale_ * factor_);
}

void TapButton::OnPointerDown() {
  if (!enabled || held_) return;
  held_ = pressing_ = true;
  base_scale_ = object().LocalScale();
  factor_ = 1;
  ShowHeld(true);
}

void TapButton::OnDrag() {
  if (!pressing_) return;
  bool over = PointerOver();
  if (over != shown_held_) ShowHeld(over);
}

void TapButton::OnPointerUp() {
  if (!pressing_) return;
  bool over = PointerOver();
  pressing_ = shown_held_ = false;
  RestoreScale();
  if (!over) {
    held_ = false;
    ShowSprite(up_sprite);
    return;
  }
  Complete();
}

void TapButton::Tap() {
  if (!enabled || held_) return;
  held_ = true;
  Complete();
}

void TapButton::Complete() {
  PlaySound(pressed_sound);
  ShowSprite(pressed_sprite);
  if (SceneObject* t = target.get()) {
    t->SendHandler(handler);
    world().Emit([&](WorldListener& l) { l.OnTap(object(), handler, i); });
  }
  // The wait belongs to the object: it ends if the object goes inactive (OnEnable then frees the
  // button) or the button is removed.
  if (!removed() && object().ActiveInHierarchy()) Scheduler::Of(*this).StartSequence(*this, PostPressWait(), "post_press_wait");
}

Task TapButton::PostPressWait() {
  co_await Wait(post_press_wait);
  ShowSprite(up_sprite);
  held_ = false;
}

void TapButton::CancelPress() {
  if (!pressing_) return;
  RestoreScale();
  held_ = pressing_ = shown_held_ = false;
}

void TapButton::ListAssets(AssetSink& sink) const {
  for (const std::string* image : {&down_sprite, &up_sprite, &pressed_sprite}) sink.Image("its tap button", *image);
}

void TapButton::OfferTouch(TouchOffers& offers) const {
  const Readiness readiness = held_ ? Readiness::kBusy : enabled ? Readiness::kLive : Readiness::kWaiting;
  offers.Target(*this, TouchKind::kTap, readiness);
  offers.Calls(target.get(), handler);
}

bool TapButton::PointerOver() const {
  auto& input = world().GetSystem<PointerInput>();
  return input.Over(object(), input.PointerWorld());
}

void TapButton::ShowHeld(bool held) {
  shown_held_ = held;
  if (held) {
    ShowSprite(down_sprite);
    PlaySound(down_sound);
  } else {
    ShowSprite(up_sprite);
  }
}

void TapButton::RestoreScale() {
  if (factor_ != 1) object().SetLocalScale(base_scale_);
  factor_ = 1;
}

void TapButton::ShowSprite(const std::string& image) {
  if (image.empty()) return;
  if (auto* s = object().Get<SpriteRenderer>()) s->image = image;
}

void TapButton::PlaySound(const std::string& name) {
  if (name.empty()) return;
  if (SceneObject* o = world().objects().Find(name))
    if (auto* s = o->Get<SoundSource>()) s->Play();
}

}  // namespace pw
