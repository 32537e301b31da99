#include "stages/stand_in.h"

#include "kit/tween.h"
#include "platform/draw_list.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "platform/touch_target.h"
#include "platform/world.h"

namespace pw {

namespace {

const TapButton* ButtonOf(const ObjectRef& ref) {
  const SceneObject* o = ref.get();
  return o && !o->PendingRemoval() ? o->Get<TapButton>() : nullptr;
}

}  // namespace

TapButton* StandIn::Live() const {
  if (turn_ >= buttons.size()) return nullptr;
  SceneObject* o = buttons[turn_].get();
  if (!o || !o->ActiveInHierarchy() || o->PendingRemoval() || !LooksShown(*o)) return nullptr;
  auto* button = o->Get<TapButton>();
  return button && button->enabled && !button->Held() ? button : nullptr;
}

const SceneObject* StandIn::Ghost() const {
  if (turn_ >= buttons.size() || turn_ >= parts.size() || parts[turn_].empty()) return nullptr;
  const SceneObject* part = world().objects().Find(parts[turn_]);
  return part && part->Get<SpriteRenderer>() ? part : nullptr;
}

void StandIn::Update() {
  // A turn is over after `uses` taps of its button: each one switches it off, and it is switched
  // on again for the next.
  while (turn_ < buttons.size()) {
    const TapButton* b = ButtonOf(buttons[turn_]);
    const bool enabled = b && b->enabled;
    if (enabled_ && !enabled) ++used_;
    enabled_ = enabled;
    if (used_ < uses) break;
    ++turn_;
    used_ = 0;
    enabled_ = false;
  }
  if (turn_ >= buttons.size()) kept_ = false;
  if (kept_) {
    if (TapButton* live = Live()) {
      kept_ = false;
      live->Tap();
    }
  }
  if (!pressed_ || hold_step <= 0 || turn_ >= buttons.size()) return;
  auto& input = world().GetSystem<PointerInput>();
  if (!input.PointerDown() || !input.Over(object(), input.PointerWorld())) return;
  // A finger held on the stand-in: a tap at each step it stays down (a kept one is not stacked).
  if (world().Time() - pressed_at_ + 1e-6 >= hold_step * (steps_ + 1)) {
    ++steps_;
    if (!kept_) Give();
  }
}

void StandIn::OfferTouch(TouchOffers& offers) const {
  offers.Target(*this, hold_step > 0 ? TouchKind::kHold : TouchKind::kTap, turn_ < buttons.size() ? Readiness::kLive : Readiness::kWaiting);
  if (Ghost()) offers.HintOn(object());
}

void StandIn::Give() {
  if (TapButton* live = Live()) {
    live->Tap();
    return;
  }
  kept_ = true;
  kit::ShakeScaleTween(object(), {.time = kWobbleTime, .amount = {kWobble, kWobble, 0}});
}

void StandIn::OnPointerDown() {
  pressed_ = true;
  pressed_at_ = world().Time();
  steps_ = 0;
}

void StandIn::CancelPress() { pressed_ = false; }

void StandIn::OnPointerUp() {
  const bool gave = steps_ > 0;
  pressed_ = false;
  steps_ = 0;
  auto& input = world().GetSystem<PointerInput>();
  if (gave || turn_ >= buttons.size() || !input.Over(object(), input.PointerWorld())) return;
  Give();
}

void StandIn::Draw(DrawList& list) const {
  const SceneObject* part = Ghost();
  if (!part) return;
  const auto* sprite = part->Get<SpriteRenderer>();
  const SceneObject* parent = part->Parent();
  const Mat4 at = Trs(part->LocalPosition(), part->LocalRotation(), {sprite->size.x, sprite->size.y, 1});
  const Mat4 t = parent ? parent->WorldMatrix() * at : at;
  if (DrawList::Flat(t)) return;
  list.Add(sprite->image, t, Color{1, 1, 1, kGhostAlpha}, kGhostOrder);
}

}  // namespace pw
