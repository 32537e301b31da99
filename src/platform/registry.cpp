#include "platform/registry.h"

#include "platform/audio.h"
#include "platform/box_shape.h"
#include "platform/hold_control.h"
#include "platform/particles.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/tap_button.h"

namespace pw {

void RegisterEngineComponents(ComponentRegistry& r) {
  r.Register<SpriteRenderer>();
  r.Register<SoundSource>();
  r.Register<ParticleEmitter>();
  r.Register<SpriteAnimator>();
  r.Register<BoxShape2D>();
  r.Register<TapButton>();
  r.Register<HoldControl>();
}

}  // namespace pw
