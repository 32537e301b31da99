#pragma once
// The child player (--child[=SEED]): plays the game as a small child who cannot read would, only
// through the input a person gives. Before each action it waits 0.6 to 2 s; then it reaches for
// the live target that a hint points at or that moves most (else any live one, else anywhere on
// the glass), misses by up to a third of the target's size, and taps a button, holds a control
// for 0.3 to 2.5 s, or drags a tool where the hand shows with a wobble of up to a fifth of the
// way. It never reads a word, so it knows no button by its name.
//
// It plays from a first launch to the end screen, writes one log line with each scene's time
// when the scene ends ("child: stage ..."), and quits with 0 a moment after the end screen shows.
// A scene that has not moved on after kStuckSeconds of game time ends the run with exit code 3.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "players/autoplay.h"
#include "platform/camera.h"
#include "platform/random.h"
#include "platform/world.h"

namespace pw::app {

// A place a finger can act on now, as the child sees it.
struct LiveTarget {
  enum class Kind { kTap, kHold, kDrag };
  SceneObject* object = nullptr;
  Kind kind = Kind::kTap;
  Vec3 middle;
  float width = 0, height = 0;
  bool hinted = false;
};

// Every target a finger could act on now: an enabled button, a hold control or a tool to drag
// whose object is active and shown, its middle on the screen with nothing in front of it. Buttons that leave the
// game or open the grown-ups' corner are left out, as the built-in player leaves them.
std::vector<LiveTarget> LiveTargets(World& world, const Camera& camera);

class ChildPlayer {
 public:
  static constexpr double kStuckSeconds = 600;
  static constexpr int kStuckExitCode = 3;
  static constexpr double kEndLookSeconds = 2;  // the child looks at its bicycle, then it is done

  ChildPlayer(World& world, const Camera& camera, uint64_t seed);
  // Decides and queues this frame's input; call before every World::Step.
  void BeforeStep();

 private:
  void StartAction();
  void Continue();
  void NoteMotion(const std::vector<LiveTarget>& targets);
  Vec3 Miss(const LiveTarget& t);
  Vec3 DragGoal(const LiveTarget& t);
  Vec3 AnyPoint();

  World& world_;
  const Camera& camera_;
  Finger finger_;
  // The grown-up beside the child: passes the gate in front of the parents' notice on a first
  // launch, as the built-in player does, and closes every other gate.
  std::unique_ptr<AutoplayMove> grown_up_ = MakeGateMove();
  Random random_;
  int scene_ = -2;
  std::string scene_name_;
  double scene_start_ = 0;       // run time: it goes on under an ad
  double scene_game_start_ = 0;  // game time: what the stage's time is measured in
  double next_action_at_ = 0;
  // The action under way.
  enum class Doing { kNothing, kTap, kHold, kDrag } doing_ = Doing::kNothing;
  double until_ = 0, began_ = 0;
  Vec3 from_, to_;
  float wobble_ = 0;
  // How far each target moved in the last half second, by object.
  struct Motion {
    Vec3 last;
    float moved = 0;
  };
  std::unordered_map<uint64_t, Motion> motion_;
};

}  // namespace pw::app
