#pragma once
// The built-in player (--autoplay): plays the game as a child would, only through the input a
// person gives. It asks the game what a finger can do now (touch_target.h: the live tap buttons,
// crane controls, tools and the rest, as the screen shows them) to decide where to press, turns
// that place into a screen position through the camera and back, and presses, drags or holds
// there, hit-tested like a real finger. It never calls a handler or sets a field. Each stage that
// needs more than taps adds a small Move of its own.

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/camera.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/touch_target.h"

#include "platform/world.h"

namespace pw::app {

// The player's one finger. A tap is down for a few frames and then up; a hold stays down until
// it is let go. Positions are screen pixels, as a finger touches the glass.
class Finger {
 public:
  // `hints`: whether what it sees marks the hinted targets (a player that never weighs them sees
  // the same targets for less).
  Finger(World& world, const Camera& camera, Hints hints = Hints::kMarked)
      : world_(world), camera_(camera), hints_(hints) {}
  bool Busy() const { return down_; }
  bool Holding() const { return down_ && lift_in_ < 0; }
  void Tap(Vec3 world_point);
  void Hold(Vec3 world_point);
  void DragTo(Vec3 world_point);
  void Lift();
  // Called once a frame before the world steps: lifts a tap after its frames.
  void Tick();
  // Where the finger touches, as the engine will see it.
  Vec3 Touching() const { return touching_; }
  // What a finger can act on in this frame, as the player's screen shows it (asked once a frame).
  const std::vector<TouchTarget>& Sees();
  // The object's target as that list would give it (not hinted), asked of the object alone; none
  // where the list has none (or no object has the name).
  std::optional<TouchTarget> Sees(SceneObject& object);
  std::optional<TouchTarget> Sees(std::string_view object_name);
  // The targets of that list whose objects `which` takes, asked only of those objects (unhinted).
  std::vector<TouchTarget> SeesEach(const std::function<bool(const SceneObject&)>& which) {
    return TouchTargetsOf(world_, camera_, which);
  }
  // The first target of that list whose object `which` takes, asked only of those objects.
  std::optional<TouchTarget> SeesFirst(const std::function<bool(const SceneObject&)>& which) {
    return FirstTouchTarget(world_, camera_, which);
  }

 private:
  Vec3 ThroughScreen(Vec3 world_point) const;
  World& world_;
  const Camera& camera_;
  Hints hints_;
  bool down_ = false;
  int lift_in_ = -1;  // frames until a tap lifts; -1 while holding
  Vec3 touching_;
  std::vector<TouchTarget> sees_;
  int64_t seen_frame_ = -1;
};

// One thing the player knows how to do. Act is called every frame while the finger is free (and
// while it is busy with this move's own hold); it returns true when it has taken the frame.
class AutoplayMove {
 public:
  virtual ~AutoplayMove() = default;
  virtual bool Act(World& world, Finger& finger) = 0;
};

// How far the run has come. The player taps replay on the end screen until it has seen the end
// screen `wanted` times; after the last one it paints in the paint gun workshop, and then it is
// done and the run quits with exit code 0.
struct Rounds {
  int wanted = 1;
  int ends_seen = 0;
  bool at_end = false;  // the scene it looks at is the screen that ends a round
  bool done = false;
  bool Last() const { return ends_seen >= wanted; }
};

class Autoplay {
 public:
  // `playthroughs`: how many times to reach the end screen before quitting.
  Autoplay(World& world, const Camera& camera, int playthroughs);
  // Decides and queues this frame's input; call before every World::Step.
  void BeforeStep();

 private:
  World& world_;
  Finger finger_;
  std::vector<std::unique_ptr<AutoplayMove>> moves_;
  AutoplayMove* holding_ = nullptr;  // the move whose hold the finger keeps
  Rounds rounds_;
  uint64_t loads_seen_ = 0;  // the scene loads it has looked at: a new one is a new scene
  int settle_frames_ = 0;
};

// The last active object, in the order the objects were made, with a component of class C: what a
// walk over every object finds. While the world holds one such component, the object found last
// (`kept`) is asked again instead of walking.
template <class C>
SceneObject* ActiveWith(World& world, ObjectId& kept) {
  const size_t count = world.ComponentCount(C::kClassName);
  if (count == 0) return nullptr;
  if (count == 1)
    if (SceneObject* o = world.objects().Get(kept); o && o->Get<C>()) return o->ActiveInHierarchy() ? o : nullptr;
  SceneObject* found = nullptr;
  world.objects().ForEachObject([&](SceneObject& o) {
    if (o.ActiveInHierarchy() && o.Get<C>()) found = &o;
  });
  if (found) kept = found->Id();
  return found;
}

// The stage pieces, each in its own unit.
std::unique_ptr<AutoplayMove> MakeAdCloseMove();
std::unique_ptr<AutoplayMove> MakeGateMove();
std::unique_ptr<AutoplayMove> MakeTapMove();
// Taps the named object if the game lists it as a tap a finger can make now; whether it did.
bool TapIfLive(Finger& finger, std::string_view name);
std::unique_ptr<AutoplayMove> MakeCraneMove();
std::unique_ptr<AutoplayMove> MakeAssemblyMove();
std::unique_ptr<AutoplayMove> MakeToolDragMove();
// Painting (hold the painter, pick a colour and a style by the seed), the end screen (look, then
// replay or, after the last round, the workshop) and the paint gun workshop (two colours).
std::unique_ptr<AutoplayMove> MakePaintingMove(Random picks);
std::unique_ptr<AutoplayMove> MakeEndMove(Rounds& rounds);
std::unique_ptr<AutoplayMove> MakeClosedMove(Rounds& rounds);  // the rest scene: the day is over
std::unique_ptr<AutoplayMove> MakePaintGunMove(Rounds& rounds, Random picks);
// The garage: a ride on the newest bicycle, then home.
std::unique_ptr<AutoplayMove> MakeGarageMove();

}  // namespace pw::app
