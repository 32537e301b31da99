/*
 * Runs a particle emitter from birth to drawing. Start may call Play, which resets the clock and
 * releases the burst; Update then ages, drops and moves the live particles before Emit adds new
 * ones, so newborns are first drawn at age 0 where they were born. Draw derives size and colour
 * from age and changes nothing.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/asset_sink.h"
#include "platform/draw_list.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw {

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// A direction of the object's frame, carried into the world by its transform (so a turned or
// mirrored emitter sprays the other way) and made unit length again.
Vec3 WorldDirection(const Mat4& m, Vec3 d) {
  // Translation is left out because a direction has no position.
  Vec3 w{m.m[0] * d.x + m.m[4] * d.y, m.m[1] * d.x + m.m[5] * d.y, 0};
  float len = std::sqrt(w.x * w.x + w.y * w.y);
  // An object scaled to 0 leaves no direction to normalize, so d is used unturned.
  return len > 1e-6f ? w * (1.0f / len) : d;
}

}  // namespace

void ParticleEmitter::Start() {
  if (play_on_start) Play();
}

// Particles already out stay and count against the cap; listeners are told even when it was
// already emitting.
void ParticleEmitter::Play() {
  emitting_ = true;
  emit_time_ = 0;
  emit_credit_ = 0;
  Emit(burst);
  world().Emit([&](WorldListener& l) { l.OnParticles(object(), true); });
}

void ParticleEmitter::Stop() {
  if (!emitting_) return;  // nothing changes, nothing to tell (the paint gun stops sprays every frame)
  emitting_ = false;
  world().Emit([&](WorldListener& l) { l.OnParticles(object(), false); });
}

void ParticleEmitter::Update() {
  const float dt = world().DeltaTime();
  for (Particle& p : particles_) p.age += dt;
  // Compares with the current lifetime, so shortening it also ends particles already out.
  std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
  for (Particle& p : particles_) {
    p.velocity.y -= gravity * dt;
    p.position = p.position + p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  if (!emitting_) return;
  emit_time_ += dt;
  // The frame that crosses the duration emits nothing.
  if (duration > 0 && emit_time_ > duration) {
    emitting_ = false;  // its own end: no stop event, the script did not ask for one
    return;
  }
  // Carries fractions between frames: rate 30 at 0.016 s adds 0.48, so the third frame reaches
  // 1.44, bears one and keeps 0.44.
  emit_credit_ += std::max(rate, 0.0f) * dt;
  int born = static_cast<int>(emit_credit_);
  emit_credit_ -= static_cast<float>(born);
  // The credit is already spent, so births refused by the cap are lost, not postponed.
  Emit(born);
}

void ParticleEmitter::Emit(int count) {
  if (count <= 0 || lifetime <= 0) return;
  // Goes negative if the cap was lowered below the live count; the next check catches that.
  count = std::min(count, max_particles - static_cast<int>(particles_.size()));
  if (count <= 0) return;
  const Mat4& m = object().WorldMatrix();
  Random& random = world().random();
  for (int k = 0; k < count; ++k) {
    Particle p;
    Vec3 offset{random.Range(-0.5f, 0.5f) * area.x, random.Range(-0.5f, 0.5f) * area.y, 0};
    p.position = m.TransformPoint(offset);
    // Direction 90 with spread 30 gives angles from 75 to 105 degrees.
    float angle = (direction + random.Range(-0.5f, 0.5f) * spread) * kDegToRad;
    Vec3 dir = WorldDirection(m, {std::cos(angle), std::sin(angle), 0});
    float s = speed * (1 - speed_variation * random.Range(0.0f, 1.0f));
    p.velocity = dir * s;
    p.rotation = random.Range(0.0f, 360.0f);
    p.spin = random.Range(-spin, spin);
    if (!palette.empty()) {
      const Vec3& c = palette[random.Range(0, static_cast<int>(palette.size()))];
      p.tint = {c.x, c.y, c.z, 1};
    }
    particles_.push_back(p);
  }
}

float ParticleEmitter::SizeAt(const Particle& p) const {
  // A lifetime set to 0 after birth counts as the end of life, avoiding a division by zero.
  float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
  return Lerp(size, end_size, t);
}

Color ParticleEmitter::ColorAt(const Particle& p) const {
  float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
  return {p.tint.r * Lerp(color.r, end_color.r, t), p.tint.g * Lerp(color.g, end_color.g, t),
          p.tint.b * Lerp(color.b, end_color.b, t), p.tint.a * Lerp(color.a, end_color.a, t)};
}

void ParticleEmitter::Draw(DrawList& list) const {
  if (image.empty()) return;
  for (const Particle& p : particles_) {
    Color c = ColorAt(p);
    float s = SizeAt(p);
    if (c.a <= 0 || s <= 0) continue;
    // Positions are already in world space, so the object's matrix is not applied again and its
    // scale does not resize particles.
    list.Add(image, Trs(p.position, FromEuler({0, 0, p.rotation}), {s, s, 1}), c, sorting_order);
  }
}

void ParticleEmitter::ListAssets(AssetSink& sink) const { sink.Image("its particle emitter", image); }

}  // namespace pw
