#pragma once
// The child player (--child[=SEED]): plays the game as a small child who cannot read would, only
// through the input a person gives, and only with what the game shows. It asks the game what a
// finger can act on now (touch_target.h) and never knows a handler or a class by name:
//   - before each action it waits 0.6 to 3 s;
//   - one action in five is a touch at a random spot: anywhere on the glass, or on a picture that
//     looks as if it could be pressed;
//   - else it reaches for a listed target, a hinted one four times as often as another, never one
//     that leaves the game or asks the grown-ups' gate (the way home it sees like any button);
//   - a quarter of its touches land outside the target it aims at, up to half the target's size
//     beyond its edge; the others land inside it;
//   - a tap is down for a moment; a hold lasts 0.3 to 2.5 s; a drag takes as long, goes towards the
//     goal the game shows with a bow to one side, and lets go up to a quarter of the goal's size off
//     its middle (a drag with no goal to see is waved up or down).
// A grown-up sits beside it: reads the parents' notice on a first launch and accepts it, passing
// the gate in front of it as the built-in player does, and closes every other gate. The child
// leaves the notice to the grown-up.
//
// It plays from a first launch to the end screen, writes one log line with each scene's time when
// the scene ends ("child: stage ..."), and quits with 0 a moment after the end screen shows. A
// scene that has not moved on after kStuckSeconds of play, or a round not done after kGiveUpSeconds
// (a child who goes home by chance again and again), ends the run with exit code 3.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "players/autoplay.h"
#include "platform/camera.h"
#include "platform/random.h"
#include "platform/touch_target.h"
#include "platform/world.h"

namespace pw::app {

class ChildPlayer {
 public:
  static constexpr double kStuckSeconds = 600;
  static constexpr double kGiveUpSeconds = 3600;
  static constexpr int kStuckExitCode = 3;
  static constexpr double kEndLookSeconds = 2;  // the child looks at its bicycle, then it is done
  static constexpr double kWaitMin = 0.6, kWaitMax = 3.0;  // seconds before each action
  static constexpr double kHoldMin = 0.3, kHoldMax = 2.5;  // seconds a hold or a drag lasts
  static constexpr float kOutsideShare = 0.25f;  // of its touches land outside the aimed target
  static constexpr float kOutsideReach = 0.5f;   // of the target's size, beyond its edge at most
  static constexpr int kRandomOneIn = 5;         // one action in five is a touch at random
  static constexpr float kLetGoReach = 0.25f;    // of the goal's size: where a drag lets go
  static constexpr int kHintedWeight = 4;        // a hinted target is reached for this much more

  ChildPlayer(World& world, const Camera& camera, uint64_t seed);
  // Decides and queues this frame's input; call before every World::Step.
  void BeforeStep();

  // Where a touch aimed at the box lands: inside it, or (with `outside`) beyond its edge by up
  // to kOutsideReach of its size. Public for the tests of the aim.
  static Vec3 Aim(const Area& box, bool outside, Random& random);

 private:
  void StartAction();
  void Continue();
  void TouchAtRandom();
  Vec3 AnyPoint();

  World& world_;
  const Camera& camera_;
  Finger finger_;
  std::unique_ptr<AutoplayMove> grown_up_ = MakeGateMove();
  std::unique_ptr<AutoplayMove> notice_ = MakeTapMove();  // the grown-up's tap on the splash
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
  float bow_ = 0;
};

}  // namespace pw::app
