#include "app/components.h"

#include "platform/audio.h"
#include "platform/particles.h"
#include "platform/sprite.h"
#include "shell/bg_sound_controller.h"

namespace pw::app {

void RegisterComponents(ComponentRegistry& r) {
  // Engine parts.
  r.Register<SpriteRenderer>();
  r.Register<SoundSource>();
  r.Register<ParticleEmitter>();
  // Game shell.
  r.Register<BgSoundController>();
  r.Register<dontdestroy>();
}

}  // namespace pw::app
