#include "effects/button_look.h"

#include <cmath>

#include "platform/asset_sink.h"
#include "platform/draw_list.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"

namespace pw {

namespace {

constexpr Color kVeil{0.16f, 0.18f, 0.26f, 0.55f};
constexpr float kBadge = 0.42f;  // of the button's size, in its top right corner
const std::string kTick = "ui_tick";

bool SeenButton(const SceneObject& o) {
  return o.ActiveInHierarchy() && !o.PendingRemoval() && o.Get<SpriteRenderer>() && LooksShown(o);
}

}  // namespace

void ButtonLook::Update() {
  // Only whether each button has been offered is kept frame by frame; how it looks is worked out
  // when it is drawn (or asked), from the button as it is then.
  if (offered_.size() < buttons.size()) offered_.resize(buttons.size(), false);
  for (size_t k = 0; k < buttons.size(); ++k) {
    if (offered_[k]) continue;
    SceneObject* o = buttons[k].get();
    const TapButton* button = o ? o->Get<TapButton>() : nullptr;
    if (button && button->enabled) offered_[k] = true;
  }
}

ButtonLook::Look ButtonLook::LookOf(size_t k) const {
  if (k >= buttons.size()) return Look::kHidden;
  SceneObject* o = buttons[k].get();
  const TapButton* button = o ? o->Get<TapButton>() : nullptr;
  if (!button || !SeenButton(*o)) return Look::kHidden;
  const bool offered = button->enabled || (k < offered_.size() && offered_[k]);
  if (button->enabled || button->Held()) return Look::kLive;
  return offered ? (mark_used ? Look::kUsed : Look::kLive) : Look::kWaiting;
}

void ButtonLook::Draw(DrawList& list) const {
  for (size_t k = 0; k < buttons.size(); ++k) {
    const Look look = LookOf(k);
    if (look != Look::kWaiting && look != Look::kUsed) continue;
    SceneObject* o = buttons[k].get();
    const auto* sprite = o->Get<SpriteRenderer>();
    if (look == Look::kWaiting) {
      // The button's own picture, darkened over it: the same shape, dimmed.
      Mat4 t = o->WorldMatrix() * Trs({}, {}, {sprite->size.x, sprite->size.y, 1});
      if (!DrawList::Flat(t)) list.Add(sprite->image, t, kVeil, sprite->sorting_order + 1);
    } else {
      const float s = kBadge * std::fmin(sprite->size.x, sprite->size.y);
      Mat4 t = o->WorldMatrix() *
               Trs({sprite->size.x * 0.36f, sprite->size.y * 0.36f, 0}, {}, {s, s, 1});
      if (!DrawList::Flat(t)) list.Add(kTick, t, Color{1, 1, 1, 1}, sprite->sorting_order + 2);
    }
  }
}

void ButtonLook::ListAssets(AssetSink& sink) const { sink.Image("its used-button badge", kTick); }

}  // namespace pw
