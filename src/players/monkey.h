#pragma once
// The built-in random player (--monkey[=SECONDS]): a soak of the game through the same input a
// child gives. In each scene it reaches it sends random taps, holds and drags all over the screen
// for SECONDS of game time in all, however often it comes back there (the random play can go home
// and come round again: the time counts per scene, not per visit); then it hands the finger to the
// autoplay player, which plays the scene on to the next one. Once it has had its time on the end
// screen (left early, it comes back there through the factory) it quits. Everything it does comes from its own seeded random numbers, so the same seed
// gives the same run (and the same trace).
//
// If the autoplay player cannot move a scene on within kStuckSeconds after the random play, the
// game is stuck: one warning line, and the run ends with exit code 3, for soak scripts to count.

#include <cstdint>
#include <map>
#include <string>

#include "players/autoplay.h"
#include "platform/camera.h"
#include "platform/random.h"

namespace pw::app {

class Monkey {
 public:
  static constexpr double kStuckSeconds = 600;
  static constexpr int kStuckExitCode = 3;

  Monkey(World& world, const Camera& camera, double seconds_per_scene, uint64_t seed);
  // Decides and queues this frame's input; call before every World::Step.
  void BeforeStep();

 private:
  void Play();  // one frame of random play
  Vec3 AnyPoint();

  World& world_;
  const Camera& camera_;
  Finger finger_;
  Autoplay autoplay_;
  Random random_;
  double per_scene_;
  std::string scene_;  // the name of the scene it plays in
  bool scene_seen_ = false;
  std::map<std::string, double> played_;  // seconds of random play in earlier visits, by scene name
  double visit_start_ = 0;  // game time this visit of the scene began
  double handed_at_ = 0;    // game time the finger went to the autoplay player in this visit
  bool handed_over_ = false;
  // The move under way: frames left of it, and for a drag where it goes.
  int frames_left_ = 0;
  bool dragging_ = false;
  Vec3 from_, to_;
  int drag_frames_ = 0;
};

}  // namespace pw::app
