#pragma once
// One run of the game: the world with the game's registry, scene table, tap recorder, settings and
// trace, set up from the command line. Both front ends (window and headless) run a Game.

#include <memory>
#include <string>

#include "players/autoplay.h"
#include "players/child.h"
#include "app/front_end.h"
#include "players/monkey.h"
#include "app/options.h"
#include "app/recording.h"
#include "app/trace.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "platform/world.h"
#include "shell/tap_recorder.h"

namespace pw::app {

class Game {
 public:
  // With `replay`, the run plays that recording's input (options as RunReplay::ApplyTo gives them).
  explicit Game(const Options& options, std::unique_ptr<RunReplay> replay = nullptr);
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
  std::unique_ptr<RunRecorder> recorder_;
  std::unique_ptr<RunReplay> replay_;
  struct HeldLog;
  std::unique_ptr<HeldLog> held_log_;  // log lines before the start, printed once it succeeds
  std::string start_error_;  // a path of the command line that cannot be used: refused at Start
  std::unique_ptr<ChildPlayer> child_;
};

// The scenes directory: $PEDALWORKS_SCENES, else the source tree's scenes/.
std::string ScenesDir();
// Today's local date as yyyymmdd, from the system clock: what the front end hands the play clock.
int LocalDate();
// A seed no two launches share: the system's randomness and the clock.
uint64_t DeviceSeed();

}  // namespace pw::app
