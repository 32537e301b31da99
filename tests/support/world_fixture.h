#pragma once
// A world stepped at the game's fixed 1/60 s, with its log and events captured for checks.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/world.h"

namespace pw::testing {

inline constexpr float kStep = 1.0f / 60.0f;
inline constexpr double kFrame = 1.0 / 60;
inline constexpr double kSlack = 2.5 * kFrame;  // waits end in the first frame at or after their time

struct Recorder : WorldListener {
  std::vector<std::string> logs;
  std::vector<std::string> events;  // "sound task_s play", "particles taskparticles play", "tap push 3"
  void OnLog(LogLevel, const std::string& text) override { logs.push_back(text); }
  void OnSound(const SceneObject& o, bool play) override { events.push_back("sound " + o.Name() + (play ? " play" : " stop")); }
  void OnParticles(const SceneObject& o, bool play) override {
    events.push_back("particles " + o.Name() + (play ? " play" : " stop"));
  }
  void OnTap(const SceneObject& o, std::string_view h, int i) override {
    events.push_back("tap " + o.Name() + " " + std::string(h) + " " + std::to_string(i));
  }
  bool Logged(std::string_view part) const {
    for (auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

// Counts the touches that started nothing (the trace's miss lines).
struct MissCount : WorldListener {
  void OnMiss(Vec3) override { ++count; }
  int count = 0;
};

// A child's finger on the named object: down where it is now, up again in the next frame.
// A finger down and up at `at` (scene units), a frame each.
inline void TapAt(World& world, Vec3 at) {
  auto& finger = world.GetSystem<PointerInput>();
  finger.Press(1, at);
  world.Step(kStep);
  finger.Release(1, at);
  world.Step(kStep);
}

inline void Tap(World& world, std::string_view name) {
  SceneObject* o = world.objects().Find(name);
  ASSERT_NE(o, nullptr) << "nothing named '" << name << "' to tap";
  TapAt(world, o->Position());
}

// A finger down on the middle of the named object's box (where it is now) for `seconds`, then up
// (unless `lift` is false).
inline void Hold(World& world, std::string_view name, double seconds, bool lift = true) {
  SceneObject* o = world.objects().Find(name);
  ASSERT_NE(o, nullptr) << "nothing named '" << name << "' to hold";
  const auto* shape = o->Get<BoxShape2D>();
  const Vec3 at = shape ? shape->WorldBox().center : o->Position();
  auto& finger = world.GetSystem<PointerInput>();
  finger.Press(1, at);
  const double until = world.Time() + seconds;
  while (world.Time() + 1e-9 < until) world.Step(kStep);
  if (lift) {
    finger.Release(1, at);
    world.Step(kStep);
  }
}

// Steps until game time reaches t seconds (to the frame), or, with `until_quit`, until the game asks
// to quit. Game time stands still while a full-screen ad covers the game: a wait that outlasts an
// hour of frames fails instead of hanging.
inline void StepUntil(World& world, double t, bool until_quit = false) {
  const int64_t limit = world.Frame() + 60 * 3600;
  while (world.Time() + 1e-6 < t && !(until_quit && world.QuitRequested())) {
    if (world.Frame() > limit) {
      ADD_FAILURE() << "game time stands still at " << world.Time() << " (an ad covers the game?)";
      return;
    }
    world.Step(kStep);
  }
}

// Steps for `seconds` of frames, whether or not an ad covers the game (a video watched), or, with
// `until_quit`, until the game asks to quit.
inline void StepForRun(World& world, double seconds, bool until_quit = false) {
  const double until = world.RunTime() + seconds;
  while (world.RunTime() + 1e-6 < until && !(until_quit && world.QuitRequested())) world.Step(kStep);
}

struct WorldFixture {
  World world;
  Recorder recorder;
  WorldFixture() {
    world.echo_log = false;
    world.AddListener(&recorder);
  }
  ~WorldFixture() { world.RemoveListener(&recorder); }
  void Frames(int n) {
    for (int k = 0; k < n; ++k) world.Step(kStep);
  }
  void Until(double t) { StepUntil(world, t); }
  void ForRun(double seconds) { StepForRun(world, seconds); }
};

}  // namespace pw::testing
