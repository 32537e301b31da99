#include "app/game.h"

#include <cstdlib>

#include "app/components.h"
#include "app/sdl_assets.h"
#include "platform/ad_options.h"
#include "platform/compiler.h"
#include "shell/scene_table.h"

namespace pw::app {

std::string ScenesDir() {
  if (const char* dir = std::getenv("PEDALWORKS_SCENES"); dir && *dir) return dir;
  PW_GCC12_STRING_FALSE_POSITIVES_BEGIN
  return std::string(PEDALWORKS_SOURCE_DIR) + "/scenes";
  PW_GCC12_STRING_FALSE_POSITIVES_END
}

Game::Game(const Options& options) : options_(options) {
  RegisterComponents(registry_);
  world_.SetRegistry(&registry_);
  world_.SetSceneTable(GameSceneTable(ScenesDir()));
  world_.check_scene = CheckSceneAssets;
  PW_GCC12_STRING_FALSE_POSITIVES_BEGIN
  world_.home_scene = "1";  // the main menu
  PW_GCC12_STRING_FALSE_POSITIVES_END
  world_.random().Seed(options.seed);
  world_.echo_debug = options.log_debug;
  AdNetworkOptions ads;
  if (!options.ads.empty()) ParseAdOptions(options.ads, ads);  // refused at parsing if bad
  ConfigureAdNetworks(world_, ads);
  settings_ = std::make_unique<Settings>(options.settings ? *options.settings : Settings::DefaultPath(),
                                         [this](const std::string& line) { world_.Info(line); });
  world_.SetSettings(settings_.get());
  if (options.headless) {
    // No browser pops up from a headless run (the game writes each link it opens to the log).
    world_.link_opener = [](const std::string&) { return true; };
  }
  world_.AddListener(&taps_);
  if (!options.trace.empty()) {
    trace_ = std::make_unique<TraceWriter>(world_, options.trace);
    if (trace_->Ok())
      world_.AddListener(trace_.get());
    else
      world_.Warn("cannot write the trace file " + options.trace);
  }
  if (options.until_scene >= 0) {
    world_.on_load_requested = [this](int index) {
      if (index == options_.until_scene) world_.Quit(0);
    };
  }
  if (!options.shots.empty()) {
    std::string why;
    if (const SdlFrontEnd* sdl = FindSdlFrontEnd(why))
      shots_ = sdl->make_shot_writer(world_, options.shots);
    else
      world_.Warn("screenshots: " + why);
  }
  if (options.autoplay > 0) autoplay_ = std::make_unique<Autoplay>(world_, autoplay_camera_, options.autoplay);
  if (options.child)
    child_ = std::make_unique<ChildPlayer>(world_, autoplay_camera_, options.child_seed.value_or(options.seed));
  if (options.monkey > 0) monkey_ = std::make_unique<Monkey>(world_, autoplay_camera_, options.monkey, options.seed);
}

Game::~Game() {
  if (trace_) world_.RemoveListener(trace_.get());
  world_.RemoveListener(&taps_);
}

std::string Game::Start() { return world_.LoadSceneNow(options_.scene.empty() ? "0" : options_.scene); }

bool Game::Step() {
  if (world_.QuitRequested()) return false;
  // Compare in frames so a limit of T seconds runs exactly round(T * 60) frames.
  if (options_.seconds >= 0 && world_.Frame() >= static_cast<int64_t>(options_.seconds / kFixedStep + 0.5)) return false;
  if (autoplay_) autoplay_->BeforeStep();
  if (monkey_) monkey_->BeforeStep();
  if (child_) child_->BeforeStep();
  if (world_.QuitRequested()) return false;
  world_.Step(kFixedStep);
  if (shots_) shots_->AfterStep();
  return !world_.QuitRequested();
}

int Game::Finish() {
  world_.Emit([&](WorldListener& l) { l.OnSnapshot(world_); });
  if (shots_) shots_->AtExit();
  if (trace_) trace_->Finish();
  return world_.ExitCode();
}

}  // namespace pw::app
