#pragma once
// A particle emitter on an object: play starts emitting, stop ends emitting while the particles
// already out finish their lives.
//
// The emitter simulates its own particles in its per-frame update, in world space and game time
// (world().DeltaTime(), random numbers from world().random()), so a headless run shows the same
// particles as the window. Particles are born at the object's world position (spread over `area`),
// fly off along `direction` within `spread`, fall with `gravity`, and change size and colour over
// their life. While the object is inactive its particles stand still and are not drawn.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace pw {

struct Particle {
  Vec3 position;  // world space, scene units
  Vec3 velocity;  // scene units per second
  float age = 0;  // seconds since birth; the particle dies at the emitter's lifetime
  float rotation = 0;  // degrees about z
  float spin = 0;      // degrees per second
  Color tint;          // the palette colour picked at birth
};

class ParticleEmitter : public Component {
 public:
  PW_COMPONENT(ParticleEmitter)
  static void Bind(ClassBuilder<ParticleEmitter>& c) {
    c.Field("rate", &ParticleEmitter::rate, 0.0f, kMaxRate)
        .Field("burst", &ParticleEmitter::burst, 0, kMaxParticles)
        .Field("duration", &ParticleEmitter::duration)
        .Field("lifetime", &ParticleEmitter::lifetime, 0.0f, kMaxLifetime)
        .Field("speed", &ParticleEmitter::speed)
        .Field("speed_variation", &ParticleEmitter::speed_variation)
        .Field("direction", &ParticleEmitter::direction)
        .Field("spread", &ParticleEmitter::spread)
        .Field("area", &ParticleEmitter::area)
        .Field("size", &ParticleEmitter::size)
        .Field("end_size", &ParticleEmitter::end_size)
        .Field("color", &ParticleEmitter::color)
        .Field("end_color", &ParticleEmitter::end_color)
        .Field("palette", &ParticleEmitter::palette)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("spin", &ParticleEmitter::spin)
        .Field("image", &ParticleEmitter::image)
        .Field("order", &ParticleEmitter::sorting_order)
        .Field("max_particles", &ParticleEmitter::max_particles, 0, kMaxParticles)
        .Field("play_on_start", &ParticleEmitter::play_on_start)
        .MaxPerScene(kMaxPerScene);
  }
  // Bounds of a scene file's numbers: each particle costs every frame and every draw.
  static constexpr int kMaxParticles = 5000;     // live particles of one emitter
  static constexpr float kMaxRate = 5000;        // births a second
  static constexpr float kMaxLifetime = 60;      // seconds
  static constexpr size_t kMaxPerScene = 64;     // emitters in one scene file

  void Start() override;
  void Update() override;
  // Each live particle is a quad of its own, oldest first.
  void Draw(DrawList& list) const override;
  void ListAssets(AssetSink& sink) const override;

  // Starts emitting (again): the burst comes out at once, then `rate` a second.
  void Play();
  // Ends emitting; the live particles finish their lives.
  void Stop();
  bool Emitting() const { return emitting_; }
  const std::vector<Particle>& Particles() const { return particles_; }

  float rate = 30;             // particles per second while emitting
  int burst = 0;               // particles born at once by each Play
  float duration = 0;          // seconds of emitting after Play; 0 = until Stop
  float lifetime = 1;          // seconds each particle lives
  float speed = 2;             // scene units per second at birth
  float speed_variation = 0.3f;  // each particle's speed is speed * (1 - variation * [0, 1])
  float direction = 90;        // degrees in the object's frame; 90 = up
  float spread = 30;           // full width of the cone of directions, degrees (360 = all round)
  Vec3 area{0, 0, 0};          // birth box (width, height) in the object's frame, scene units
  float size = 0.2f;           // scene units at birth
  float end_size = 0.2f;       // scene units at death
  Color color;                 // colour at birth, multiplied with the palette tint
  Color end_color{1, 1, 1, 0}; // colour at death (fades out by default)
  std::vector<Vec3> palette;   // rgb tints, one picked per particle; empty = white
  float gravity = 0;           // scene units per second squared, pulling down (negative lifts)
  float spin = 0;              // each particle turns at up to this many degrees per second
  std::string image = "particle";  // sprite name: assets/sprites/<image>.svg
  int sorting_order = 0;       // draw order among sprites
  int max_particles = 500;     // live particles at most; births beyond it are skipped
  bool play_on_start = false;

  // The particle's size and colour at its age, for drawing.
  float SizeAt(const Particle& p) const;
  Color ColorAt(const Particle& p) const;

 private:
  void Emit(int count);

  bool emitting_ = false;
  float emit_time_ = 0;    // seconds since the last Play
  float emit_credit_ = 0;  // fractional particles owed by the rate
  std::vector<Particle> particles_;
};

}  // namespace pw
