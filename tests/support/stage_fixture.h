#pragma once
// A factory stage played on its real scene file through a finger on the screen only: the world
// steps at the fixed 1/60 s, every sound, particle and tap is kept with its game time, the load of
// the next scene is recorded (and not done, so the stage stays to be looked at), and a stand-in
// ad manager notes what the stage asks of it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/components.h"
#include "kit/ad_request.h"
#include "kit/tween.h"
#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "shell/scene_table.h"
#include "support/game_scenes.h"
#include "support/world_fixture.h"

namespace pw::testing {

// Sounds, particles, taps and drag lines with their game times.
struct StageEvents : WorldListener {
  struct Event {
    double t;
    std::string what, state;
  };
  explicit StageEvents(World& w) : world(w) { w.AddListener(this); }
  ~StageEvents() override { world.RemoveListener(this); }
  void OnSound(const SceneObject& o, bool play) override { Add(o.Name(), play ? "play" : "stop"); }
  void OnParticles(const SceneObject& o, bool play) override { Add(o.Name(), play ? "play" : "stop"); }
  void OnTap(const SceneObject& o, std::string_view handler, int) override { Add("tap " + o.Name(), std::string(handler)); }
  void OnDrag(const SceneObject& o, std::string_view state) override { Add("drag " + o.Name(), std::string(state)); }
  void Add(std::string what, std::string state) { list.push_back({world.Time(), std::move(what), std::move(state)}); }
  // Times of the events of `what` with `state` between `from` and `to` (inclusive).
  std::vector<double> Times(std::string_view what, std::string_view state, double from = 0, double to = 1e9) const {
    std::vector<double> out;
    for (const Event& e : list)
      if (e.what == what && e.state == state && e.t + 1e-9 >= from && e.t <= to + 1e-9) out.push_back(e.t);
    return out;
  }
  World& world;
  std::vector<Event> list;
};

// The ad manager as a stage sees it; it notes each call with the game time and frame.
struct StageAds : kit::AdPlacements {
  struct Call {
    std::string what;
    int64_t frame;
  };
  explicit StageAds(World& w) : world(w) { kit::SetAdManager(w, this); }
  ~StageAds() override { kit::ClearAdManager(world, this); }
  void CallHeron() override { Note("CallHeron"); }
  void Heron_Tern() override { Note("Heron_Tern"); }
  void Tern_Heron() override { Note("Tern_Heron"); }
  void TernInterstitial() override { Note("TernInterstitial"); }
  void RewardVideo() override { Note("RewardVideo"); }
  void RemoveBanner() override { Note("RemoveBanner"); }
  void Note(std::string what) {
    calls.push_back({std::move(what), world.Frame()});
    if (on_call) on_call();
  }
  World& world;
  std::vector<Call> calls;
  std::function<void()> on_call;  // looks at the scene at the moment of a call
};

class StageFixture : public ::testing::Test, public WorldFixture {
 protected:
  // Loads the scene at once, or (with -1) when the test calls Load after setting up the game state.
  explicit StageFixture(int scene) : ads(world) {
    testing::UseGameScenes(world, registry_);
    world.scenes().on_load_requested = [this](int index) {
      loads.push_back({world.Time(), index});
      world.Quit(0);
    };
    if (scene >= 0) refusal = world.scenes().LoadSceneNow(std::to_string(scene));
  }
  void Load(int scene) { ASSERT_EQ(world.scenes().LoadSceneNow(std::to_string(scene)), ""); }

  SceneObject& Obj(std::string_view name) {
    for (SceneObject* o : world.objects().AllObjects())
      if (o->Name() == name) return *o;
    throw std::runtime_error("no object " + std::string(name));
  }
  TapButton& Button(std::string_view name) { return *Obj(name).Get<TapButton>(); }
  bool Shown(std::string_view name) { return Obj(name).LocalScale().x > 0; }
  float Alpha(std::string_view name) { return Obj(name).Get<SpriteRenderer>()->color.a; }
  kit::TweenRunner& Tweens() { return world.GetSystem<kit::TweenRunner>(); }
  // The local z angle as the engine reads it back, in [0, 360).
  float AngleZ(std::string_view name) { return Obj(name).LocalEuler().z; }

  // A finger taps the named object where it is now (the middle of its box, if it has one): down
  // in one frame, up in the next. Returns the time of the frame that delivered the release (when
  // the handler runs).
  double Tap(std::string_view name) {
    auto& input = world.GetSystem<PointerInput>();
    SceneObject& o = Obj(name);
    const Vec3 at = o.Get<BoxShape2D>() ? o.Get<BoxShape2D>()->WorldBox().center : o.Position();
    input.Press(1, at);
    world.Step(kStep);
    input.Release(1, at);
    world.Step(kStep);
    return world.Time();
  }
  // Waits until the named button takes taps again (at most `timeout` s), then taps it.
  double TapWhenReady(std::string_view name, double timeout = 15) {
    const double end = world.Time() + timeout;
    while ((!Button(name).enabled || Button(name).Held()) && world.Time() < end) world.Step(kStep);
    EXPECT_TRUE(Button(name).enabled) << name << " never came alive";
    return Tap(name);
  }
  // No script stopped for want of an object the scene lacks.
  void ExpectNoScriptStops() {
    for (const std::string& line : recorder.logs)
      EXPECT_EQ(line.find("stops at this step"), std::string::npos) << "the scene lacks what a script names: " << line;
  }

  struct LoadRequest {
    double t;
    int index;
  };
  StageAds ads;
  std::string refusal;
  std::vector<LoadRequest> loads;

 private:
  ComponentRegistry registry_;
};

// Follows a z angle read back in [0, 360) frame by frame and adds up its turn, so a turn of
// several rounds and its direction can be told (no frame may turn by half a round or more).
struct TurnCounter {
  float last = 0, total = 0;
  bool started = false;
  void Add(float angle) {
    if (started) {
      float d = angle - last;
      while (d > 180) d -= 360;
      while (d < -180) d += 360;
      total += d;
    }
    last = angle;
    started = true;
  }
};

inline float WrapDeg(float a) {
  float r = std::fmod(a, 360.0f);
  return r < 0 ? r + 360 : r;
}

}  // namespace pw::testing
