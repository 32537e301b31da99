#pragma once
// A particle emitter on an object: play starts emitting, stop ends emitting while the particles
// already out finish their lives.

#include "platform/component.h"

namespace pw {

class ParticleEmitter : public Component {
 public:
  PW_COMPONENT(ParticleEmitter)
  static void Bind(ClassBuilder<ParticleEmitter>& c) {
    c.Field("rate", &ParticleEmitter::rate).Field("lifetime", &ParticleEmitter::lifetime);
  }

  void Play();
  void Stop();
  bool Emitting() const { return emitting_; }

  float rate = 30;      // particles per second while emitting
  float lifetime = 1;   // seconds each particle lives

 private:
  bool emitting_ = false;
};

}  // namespace pw
