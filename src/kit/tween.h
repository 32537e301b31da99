#pragma once
// Tweens: timed changes of one property of one scene object along an easing curve, started by a
// script and then left to run. A script never waits for a tween except by an explicit wait.
//
//   kit::MoveTween("truck", {.x = -3.126f, .time = 4});
//   kit::RotateTween("try1", {.z = -1500, .time = 3, .loop = kit::Loop::Loop});
//   kit::ScaleTween(self.object(), {.to = Vec3{1.06f, 1.06f, 0}, .time = 0.5f, .loop = kit::Loop::PingPong});
//
// Life of a tween: it is made on its object at once; when its delay has passed (at once if none)
// it begins: the conflict rule decides whether it runs, then its start value is read from the
// object and its end value made from the targets given (components not given keep their start
// values). Every frame it then sets the property to start + (end - start) x f(p). At the end of a
// pass the property is set exactly to the end value (the start value at the end of a ping-pong's
// way back), and the completion handler, if any, is called on every component of its target.
//
// The conflict rule, applied when a tween begins: among the other tweens of its object, in start
// order, the first one of the same kind that has begun (paused or not; a path counts as a move)
// decides. If both were started with the same arguments (TweenArgs) the new tween is dropped and
// the old one stays in charge; otherwise the old one ends where it stands and the new one runs.
//
// Frame timing. A tween without delay begins when it is made. It first advances in the runner's
// LateUpdate of the same frame if it was made before that (between frames, in input, start or
// per-frame hooks), else in the next frame (made by a step sequence, a delayed call or a completion
// handler). So a tween made by a sequence at game time T has the value f(dt / duration) at T + dt
// and reaches its end value in the first frame at or after T + delay + duration. A tween with a
// delay begins in the first frame at or after the end of its delay, taking the part of the frame
// past the delay as its first elapsed time.
//
// Ownership. Tweens belong to their objects: a removed object (also by a scene unload) takes its
// tweens with it at the end of the frame, without completion handlers. The tweens of an inactive
// object (or one under an inactive parent) stand still, delays included, until it is active again.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/easing.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/world.h"

namespace pw::kit {

enum class Loop : uint8_t { None, Loop, PingPong };

// Path tweens count as moves for the conflict rule (one tween per kind runs on an object).
enum class TweenKind : uint8_t { Move, Scale, Rotate, ShakeScale, Path };

// What a script gives when it starts a tween; fill it with designated initialisers. Times are in
// seconds of game time; angles in degrees; positions in scene units.
struct TweenParams {
  // (Every field has an initialiser so that a call naming only some of them is not warned about.)
  // Targets: any of x, y, z, or a whole vector (then x, y, z given as well replace its axes).
  // Move: position; scale: local scale; rotate: Euler angles.
  std::optional<float> x{}, y{}, z{};
  std::optional<Vec3> to{};
  float time = 1;  // duration
  // Units per second (scene units, scale units or degrees); overrides `time`. A speed that is not
  // above 0 is ignored. Shake-scale tweens always take `time`.
  std::optional<float> speed{};
  // Seconds before the tween begins. Loop::Loop waits it again before every later pass; a
  // ping-pong turns round at once.
  float delay = 0;
  Ease ease = Ease::Linear;
  Loop loop = Loop::None;
  // Local or world position and rotation; scale and shake-scale always act on the local scale.
  bool local = false;
  // Handler called at every end of a pass on every component of `on_complete_target` (default: the
  // tweened object) that has it.
  std::string_view on_complete{};
  ObjectId on_complete_target{};
  std::string_view path{};  // path tweens: the scene's named path, any letter case
  Vec3 amount{};            // shake-scale: the largest offset per axis at the start of a shake
};

// The script's arguments of one tween call as (key, value) entries, kept for the conflict rule:
// two tweens with equal lists are the same call. A field left at its default counts as not given.
// Fixed capacity: one entry per key at most, so nothing is allocated.
class TweenArgs {
 public:
  enum class Key : uint8_t { X, Y, Z, To, Time, Speed, Delay, Ease, Loop, Local, OnComplete, Target, Path, Amount };
  static constexpr int kCapacity = 14;

  void Assign(const TweenParams& p);
  int Count() const { return count_; }
  Key KeyAt(int k) const { return entries_[k].key; }
  // Equal count, and every entry with the same key and the same value, in the same order.
  friend bool operator==(const TweenArgs& a, const TweenArgs& b);

  std::string_view OnComplete() const { return on_complete_; }
  std::string_view PathName() const { return path_; }

 private:
  struct Entry {
    Key key;
    Vec3 number;      // x, y, z, time, speed, delay in .x; to and amount whole
    int code = 0;     // ease, loop and local as their enum values
    ObjectId object;  // the completion handler's target
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  std::array<Entry, kCapacity> entries_;
  uint8_t count_ = 0;
  // The texts of OnComplete and Path entries. Strings keep their buffer when a pooled record is
  // reused, and handler and path names fit the small-string buffer.
  std::string on_complete_, path_;
};

class TweenRunner : public System {
 public:
  explicit TweenRunner(World& world);
  ~TweenRunner() override;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // Start a tween on the object (see the life of a tween above). A path tween whose path the scene
  // does not have writes a log line and makes no tween.
  void Move(SceneObject& object, const TweenParams& params);
  void Scale(SceneObject& object, const TweenParams& params);
  void Rotate(SceneObject& object, const TweenParams& params);
  void ShakeScale(SceneObject& object, const TweenParams& params);
  void Path(SceneObject& object, const TweenParams& params);

  // Every tween on the object itself (not its children) stands still where it is; one in its delay
  // keeps the rest of its delay. Resume lets paused ones go on; others are not affected.
  void Pause(SceneObject& object);
  void Resume(SceneObject& object);
  // The first tween started on the object ends where it stands, without completion.
  void RemoveFirst(SceneObject& object);

  // Queries (tests, tools): tweens on the object, waiting or running, optionally of one kind.
  int Count(const SceneObject& object) const;
  int Count(const SceneObject& object, TweenKind kind) const;
  int PausedCount(const SceneObject& object) const;
  int Total() const { return live_; }

  void LateUpdate() override;
  void OnObjectRemoved(SceneObject& object) override;

  // What the update reads and writes of one tween (defined with the update in tween.cpp).
  struct Running;

 private:
  struct Tween;
  struct Setup;
  struct Chunk;
  // The tweens of one object in the order they were started, by the object's slot index.
  struct ObjectTweens {
    uint32_t generation = 0;
    Tween* first = nullptr;
    Tween* last = nullptr;
  };

  void Start(TweenKind kind, SceneObject& object, const TweenParams& params);
  Tween& Allocate();
  void Release(Tween& t);
  bool Begin(Tween& t);
  void Advance(size_t slot, double dt);
  void AdvanceCounted(size_t slot);
  void EndDelay(Tween& t, double dt);
  void ApplyShakeOrPath(Tween& t, float p);
  void EndPass(Tween& t);
  void Kill(Tween& t);
  void MarkDead(Tween& t);
  void Compact();
  ObjectTweens* ListOf(const SceneObject& object);
  const ObjectTweens* ListOf(const SceneObject& object) const;
  void Unlink(Tween& t);

  World& world_;
  std::vector<std::unique_ptr<Chunk>> chunks_;  // records never move: handlers may start tweens
  Tween* free_ = nullptr;
  // What the update reads of every live tween, in start order, plus the entries of ended ones
  // until the next compaction. Entries move when it compacts; a record knows its entry's index.
  std::vector<Running> running_;
  // The record of each entry, by the same index: only the out-of-line paths read it, so it is kept
  // apart from what every frame reads. Null once an ended tween's record is back in the pool.
  std::vector<Tween*> records_;
  size_t dead_entries_ = 0;  // ended entries still in running_
  std::vector<ObjectTweens> by_object_;
  int live_ = 0;
};

// The verbs of the scripts: the runner of the active world, on an object or on the named object
// (looked up at this step; a missing one stops the step, as every verb does).
void MoveTween(SceneObject& object, const TweenParams& params);
void ScaleTween(SceneObject& object, const TweenParams& params);
void RotateTween(SceneObject& object, const TweenParams& params);
void ShakeScaleTween(SceneObject& object, const TweenParams& params);
void PathTween(SceneObject& object, const TweenParams& params);
void PauseTweens(SceneObject& object);
void ResumeTweens(SceneObject& object);
void RemoveFirstTween(SceneObject& object);

void MoveTween(std::string_view name, const TweenParams& params);
void ScaleTween(std::string_view name, const TweenParams& params);
void RotateTween(std::string_view name, const TweenParams& params);
void ShakeScaleTween(std::string_view name, const TweenParams& params);
void PathTween(std::string_view name, const TweenParams& params);
void PauseTweens(std::string_view name);
void ResumeTweens(std::string_view name);
void RemoveFirstTween(std::string_view name);

}  // namespace pw::kit
