#include "effects/out_of_turn.h"

#include "kit/tween.h"
#include "kit/verbs.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "platform/world.h"

namespace pw {

namespace {

// A button of the chain a finger could use now: enabled, active and to be seen.
bool Live(const SceneObject& o) {
  const auto* button = o.Get<TapButton>();
  return button && button->enabled && o.ActiveInHierarchy() && LooksShown(o);
}

}  // namespace

void OutOfTurn::Update() {
  SceneObject* pressed = world().GetSystem<PointerInput>().PressedObject();
  const ObjectId now = pressed ? pressed->Id() : ObjectId{};
  if (now == pressed_) return;  // the same press, or still none
  pressed_ = now;
  if (!pressed || Live(*pressed) || !LooksShown(*pressed)) return;
  bool ours = false;
  for (const ObjectRef& b : buttons) ours = ours || b.get() == pressed;
  if (!ours) return;
  for (const ObjectRef& b : buttons) {
    SceneObject* live = b.get();
    if (!live || !Live(*live)) continue;
    kit::ShakeScaleTween(*live, {.time = kWobbleTime, .amount = {kWobble, kWobble, 0}});
    if (SceneObject* s = sound.get())
      if (auto* source = s->Get<SoundSource>()) source->Play();
    ++answers_;
    return;
  }
}

}  // namespace pw
