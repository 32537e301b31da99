#include "platform/particles.h"

#include "platform/world.h"

namespace pw {

void ParticleEmitter::Play() {
  emitting_ = true;
  world().Emit([&](WorldListener& l) { l.OnParticles(object(), true); });
}

void ParticleEmitter::Stop() {
  emitting_ = false;
  world().Emit([&](WorldListener& l) { l.OnParticles(object(), false); });
}

}  // namespace pw
