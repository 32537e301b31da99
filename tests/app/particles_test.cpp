// Particle emitters simulated in game time: emission, the end of emitting, motion and looks.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/particles.h"
#include "platform/world.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

using testing::kStep;  // the game's fixed step

// Steps a small world by the game's fixed step and reads back the live particles to check counts,
// flight and looks. The fixture's constructor adds one emitter and takes one step, so a test sets
// the fields after that, calls Play, advances with Frames and counts with Live. Tests that need
// fresh state for each case or seed build a World of their own.
class ParticlesTest : public ::testing::Test {
 protected:
  ParticlesTest() : emitter(world.CreateObject("fx").Add<ParticleEmitter>()) {
    world.Step(kStep);  // the emitter starts
  }
  void Frames(int n) {
    for (int k = 0; k < n; ++k) world.Step(kStep);
  }
  size_t Live() const { return emitter.Particles().size(); }

  // Must stay above emitter: members are built in declaration order, and emitter's initialiser
  // already creates an object in this world.
  World world;
  ParticleEmitter& emitter;
};

TEST_F(ParticlesTest, StopEndsEmittingButLiveParticlesFinishTheirLives) {
  emitter.rate = 60;
  emitter.lifetime = 0.5f;
  emitter.Play();
  // Two lifetimes of 30 frames, so by the end each birth is matched by a death and the count
  // holds.
  Frames(60);
  ASSERT_EQ(Live(), 30u) << "one a frame at 60 a second, each living 30 frames";
  emitter.Stop();
  EXPECT_FALSE(emitter.Emitting());
  Frames(1);
  EXPECT_EQ(Live(), 29u) << "none born after the stop, the oldest died";
  Frames(28);
  EXPECT_EQ(Live(), 1u) << "the youngest is still flying";
  Frames(1);
  EXPECT_EQ(Live(), 0u);
}

TEST_F(ParticlesTest, RateBurstAndDurationDecideHowManyAreBorn) {
  struct Case {
    const char* what;
    float rate;
    int burst;
    float duration;
    int frames;
    size_t born;
  };
  // At 7.5 a second each frame owes 0.125 of a particle, so fractions must carry over: 120 frames
  // make 15. The last case emits for 0.25 s, 15 frames at one a frame, and the other 45 add none.
  const Case cases[] = {
      {"30 a second for one second", 30, 0, 0, 60, 30},
      {"a fractional rate adds up over frames", 7.5f, 0, 0, 120, 15},
      {"a burst comes out at the play itself", 0, 12, 0, 0, 12},
      {"a burst and then the rate", 60, 5, 0, 10, 15},
      {"a duration ends emitting by itself", 60, 0, 0.25f, 60, 15},
  };
  for (const Case& c : cases) {
    World w;
    auto& e = w.CreateObject("fx").Add<ParticleEmitter>();
    e.rate = c.rate;
    e.burst = c.burst;
    e.duration = c.duration;
    e.lifetime = 100;  // none die during the count
    w.Step(kStep);
    e.Play();
    for (int k = 0; k < c.frames; ++k) w.Step(kStep);
    EXPECT_EQ(e.Particles().size(), c.born) << c.what;
    // A duration of 0 sets no end, so those emitters still emit, even the one whose rate is 0.
    EXPECT_EQ(e.Emitting(), c.duration == 0) << c.what;
  }
}

TEST_F(ParticlesTest, TheCapLimitsLiveParticles) {
  // The burst alone is over the cap and the rate offers 10 more a frame; the 10 s lifetime keeps
  // deaths from lowering the count.
  emitter.burst = 50;
  emitter.max_particles = 20;
  emitter.rate = 600;
  emitter.lifetime = 10;
  emitter.Play();
  Frames(30);
  EXPECT_EQ(Live(), 20u);
}

TEST_F(ParticlesTest, ParticlesFlyAlongTheTurnedObjectAndFallWithGravity) {
  emitter.object().SetLocalPosition({1, 2, 0});
  emitter.object().SetLocalEuler({0, 0, 180});  // "up" now points down
  emitter.speed = 3;
  emitter.speed_variation = 0;
  emitter.spread = 0;
  emitter.burst = 1;
  emitter.rate = 0;
  emitter.lifetime = 10;
  emitter.Play();
  ASSERT_EQ(Live(), 1u);
  EXPECT_NEAR(emitter.Particles()[0].position.x, 1, 1e-5);
  EXPECT_NEAR(emitter.Particles()[0].position.y, 2, 1e-5);
  Frames(60);
  const Particle& p = emitter.Particles()[0];
  EXPECT_NEAR(p.position.x, 1, 1e-4);
  EXPECT_NEAR(p.position.y, 2 - 3, 1e-3) << "3 units a second, downwards, for a second";

  World w;
  auto& falling = w.CreateObject("drop").Add<ParticleEmitter>();
  falling.speed = 0;
  falling.gravity = 2;
  falling.burst = 1;
  falling.rate = 0;
  falling.lifetime = 10;
  w.Step(kStep);
  falling.Play();
  for (int k = 0; k < 60; ++k) w.Step(kStep);
  // Falls g t^2 / 2 = 1 unit in a second (the stepping adds a frame's worth at most).
  EXPECT_NEAR(falling.Particles()[0].position.y, -1, 2.0 / 60);
  // The velocity gains 2/60 in each of 60 steps, whichever of position and velocity is stepped
  // first, so the tolerance can be tighter than the position's.
  EXPECT_NEAR(falling.Particles()[0].velocity.y, -2, 1e-4);
}

TEST_F(ParticlesTest, SizeAndColourChangeOverLife) {
  emitter.size = 0.2f;
  emitter.end_size = 1;
  emitter.color = {1, 1, 1, 1};
  emitter.end_color = {0, 0.5f, 1, 0};
  emitter.palette = {{1, 0, 0}};
  emitter.lifetime = 1;
  emitter.burst = 1;
  emitter.rate = 0;
  emitter.Play();
  Frames(30);
  const Particle& p = emitter.Particles()[0];
  // 30 frames are half of the 1 s life: 0.2 + 0.5 * (1 - 0.2) = 0.6.
  EXPECT_NEAR(emitter.SizeAt(p), 0.6f, 1e-4);
  Color c = emitter.ColorAt(p);
  EXPECT_NEAR(c.r, 0.5f, 1e-4) << "halfway from 1 to 0, times the red tint";
  EXPECT_NEAR(c.g, 0, 1e-6) << "the red tint has no green";
  EXPECT_NEAR(c.a, 0.5f, 1e-4);
}

TEST_F(ParticlesTest, TheSameSeedGivesTheSameParticles) {
  auto run = [](uint64_t seed) {
    World w;
    w.random().Seed(seed);
    auto& e = w.CreateObject("fx").Add<ParticleEmitter>();
    e.spread = 360;
    e.area = {2, 1, 0};
    e.palette = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    w.Step(kStep);
    e.Play();
    for (int k = 0; k < 20; ++k) w.Step(kStep);
    std::vector<float> out;
    for (const Particle& p : e.Particles()) out.insert(out.end(), {p.position.x, p.position.y, p.tint.g});
    return out;
  };
  EXPECT_EQ(run(7), run(7));
  // Two empty lists would be equal, so this also fails when no particle is born.
  EXPECT_NE(run(7), run(8));
}

TEST_F(ParticlesTest, PlayAndStopTellTheListeners) {
  struct Heard : WorldListener {
    std::vector<bool> events;
    void OnParticles(const SceneObject&, bool play) override { events.push_back(play); }
  } heard;
  world.AddListener(&heard);
  emitter.Play();
  emitter.Stop();
  // The listener is a local of this test and the world is the fixture's, which outlives it, so it
  // must be taken off here.
  world.RemoveListener(&heard);
  EXPECT_EQ(heard.events, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace pw
