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
  offered_.resize(buttons.size(), false);
  looks_.assign(buttons.size(), Look::kHidden);
  for (size_t k = 0; k < buttons.size(); ++k) {
    SceneObject* o = buttons[k].get();
    const TapButton* button = o ? o->Get<TapButton>() : nullptr;
    if (!button) continue;
    if (button->enabled) offered_[k] = true;
    if (!SeenButton(*o)) continue;
    if (button->enabled || button->Held())
      looks_[k] = Look::kLive;
    else
      looks_[k] = offered_[k] ? (mark_used ? Look::kUsed : Look::kLive) : Look::kWaiting;
  }
}

void ButtonLook::Draw(DrawList& list) const {
  for (size_t k = 0; k < looks_.size() && k < buttons.size(); ++k) {
    if (looks_[k] != Look::kWaiting && looks_[k] != Look::kUsed) continue;
    SceneObject* o = buttons[k].get();
    if (!o || !SeenButton(*o)) continue;
    const auto* sprite = o->Get<SpriteRenderer>();
    if (looks_[k] == Look::kWaiting) {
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
