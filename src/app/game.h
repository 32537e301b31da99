#pragma once
// One run of the game: the world with the game's registry, scene table, tap recorder, settings and
// trace, set up from the command line. Both front ends (window and headless) run a Game.

#include <memory>
#include <string>

#include "app/autoplay.h"
#include "app/child.h"
#include "app/front_end.h"
#include "app/monkey.h"
#include "app/options.h"
#include "app/trace.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "platform/world.h"
#include "shell/tap_recorder.h"

namespace pw::app {

class Game {
 public:
  explicit Game(const Options& options);
  ~Game();

  World& world() { return world_; }
  // Loads the first scene; returns the refusal, or empty.
  std::string Start();
  // One fixed frame; false once the game should stop (it quit, or the run's limits are reached).
  bool Step();
  // Writes the exit snapshot and the last trace line; returns the exit code.
  int Finish();

 private:
  Options options_;
  World world_;
  ComponentRegistry registry_;
  TapRecorder taps_{world_};
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<TraceWriter> trace_;
  std::unique_ptr<ShotWriter> shots_;
  Camera autoplay_camera_;  // the player's own screen, 1280 x 720
  std::unique_ptr<Autoplay> autoplay_;
  std::unique_ptr<Monkey> monkey_;
  std::unique_ptr<ChildPlayer> child_;
};

// The scenes directory: $PEDALWORKS_SCENES, else the source tree's scenes/.
std::string ScenesDir();

}  // namespace pw::app
