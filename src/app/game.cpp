#include "app/game.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

#include "adnet/ad_options.h"
#include "app/asset_files.h"
#include "game/components.h"
#include "kit/factory_flow.h"
#include "platform/compiler.h"
#include "platform/file_open.h"
#include "platform/log.h"
#include "shell/language.h"
#include "shell/parent_settings.h"
#include "shell/parental_gate.h"
#include "shell/play_clock.h"
#include "shell/scene_table.h"

namespace pw::app {

struct Game::HeldLog : WorldListener {
  std::vector<std::pair<LogLevel, std::string>> lines;
  void OnLog(LogLevel level, const std::string& text) override { lines.emplace_back(level, text); }
};

// An empty PEDALWORKS_SCENES counts as unset.
std::string ScenesDir() {
  if (const char* dir = std::getenv("PEDALWORKS_SCENES"); dir && *dir) return dir;
  PW_GCC12_STRING_FALSE_POSITIVES_BEGIN
  return std::string(PEDALWORKS_SOURCE_DIR) + "/scenes";
  PW_GCC12_STRING_FALSE_POSITIVES_END
}

uint64_t DeviceSeed() {
  std::random_device device;
  const uint64_t clock = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return (static_cast<uint64_t>(device()) << 32 ^ device()) ^ clock * 0x9e3779b97f4a7c15ULL;
}

int LocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

Game::Game(const Options& options, std::unique_ptr<RunReplay> replay)
    : options_(options), replay_(std::move(replay)) {
  RegisterGameComponents(registry_);
  world_.scenes().SetRegistry(&registry_);
  world_.scenes().SetSceneTable(GameSceneTable(ScenesDir()));
  world_.scenes().check_scene = CheckSceneAssets;
  world_.scenes().home_scene = std::string(kit::FactoryFlow::Of(world_).Home());
  world_.random().Seed(options.seed);
  // The gate's question: a replay asks what the recorded run asked; a headless run asks from its
  // seed; on a device the clock and the system's randomness make every launch ask anew.
  const uint64_t gate_seed = replay_                ? replay_->GateSeed()
                             : options.headless ? GateSeedOfRun(options.seed)
                                                : DeviceSeed();
  SeedGate(world_, gate_seed);
  world_.echo_debug = options.log_debug;
  AdNetworkOptions ads;
  if (!options.ads.empty()) ParseAdOptions(options.ads, ads);  // refused at parsing if bad
  ConfigureAdNetworks(world_, ads);
  // Until the run has started, log lines wait: a run refused at its start prints its one
  // refusal line and nothing else.
  held_log_ = std::make_unique<HeldLog>();
  world_.AddListener(held_log_.get());
  world_.echo_log = false;
  // The paths of the command line, looked at before anything is read from or written to them.
  if (options.settings && !options.settings->empty()) {
    if (std::string why = NotAFile(*options.settings); !why.empty())
      start_error_ = "--settings: " + *options.settings + " " + why;
  }
  settings_ = std::make_unique<Settings>(
      !start_error_.empty() ? "" : options.settings ? *options.settings : Settings::DefaultPath(),
      [this](const std::string& line) { world_.Info(line); });
  // A replay starts from the recorded run's settings, in memory: a first launch replays as one.
  if (replay_) {
    for (const auto& [key, value] : replay_->StartSettings()) settings_->SetInt(key, value);
    for (const auto& [key, rows] : replay_->StartRows()) settings_->SetRows(key, rows);
  }
  // The front end tells the game the system's language and the local date; the game reads neither.
  // A replay plays in the recorded run's language and on its day.
  RunRecorder::Start begun{settings_->Values(),
                           settings_->RowValues(),
                           std::string(!options.lang.empty()
                                           ? LanguageOfLocale(options.lang)
                                           : LanguageOfEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                                                   std::getenv("LANG"))),
                           replay_ ? replay_->Date() : LocalDate(), gate_seed};
  world_.SetSettings(settings_.get());
  ApplyParentSettings(world_);
  SetSystemLanguage(world_, begun.lang);
  if (replay_)
    PlayClock::Start(world_, [date = begun.date] { return date; }, options.play_limit);
  else
    PlayClock::Start(world_, LocalDate, options.play_limit);
  if (options.headless) {
    // No browser pops up from a headless run (the game writes each link it opens to the log).
    world_.link_opener = [](const std::string&) { return true; };
  }
  world_.AddListener(&taps_);
  if (!options.shots.empty() && start_error_.empty()) {
    if (std::string why = NotADirectory(options.shots); !why.empty())
      start_error_ = "--shots: " + options.shots + " " + why;
  }
  if (!options.trace.empty() && start_error_.empty()) {
    trace_ = std::make_unique<TraceWriter>(world_, options.trace);
    if (trace_->File().Error().empty())
      world_.AddListener(trace_.get());
    else
      start_error_ = "--trace: " + options.trace + " " + trace_->File().Error();
  }
  if (options.until_scene >= 0) {
    world_.scenes().on_load_requested = [this](int index) {
      if (index == options_.until_scene) world_.Quit(0);
    };
  }
  if (!options.shots.empty() && start_error_.empty()) {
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
  if (!options.record.empty() && start_error_.empty()) {
    recorder_ = std::make_unique<RunRecorder>(world_, options.record, options, begun,
                                              ScenesDir());
    if (recorder_->File().Error().empty())
      world_.AddListener(recorder_.get());
    else
      start_error_ = "--record: " + options.record + " " + recorder_->File().Error();
  }
}

Game::~Game() {
  if (recorder_) world_.RemoveListener(recorder_.get());
  if (held_log_) world_.RemoveListener(held_log_.get());
  if (trace_) world_.RemoveListener(trace_.get());
  world_.RemoveListener(&taps_);
}

std::string Game::Start() {
  std::string error = start_error_;
  if (error.empty()) {
    if (recorder_) recorder_->GameTurn(true);
    // The first scene is asked for as every later one: on a used-up day a stage named on the
    // command line (or kept by the page, or in a link) is the rest scene too.
    std::string first = options_.scene.empty() ? "0" : options_.scene;
    if (world_.scenes().redirect_load) first = world_.scenes().redirect_load(first);
    error = world_.scenes().LoadSceneNow(first);
    if (recorder_) recorder_->GameTurn(false);
  }
  // The outputs are opened only now that everything else has passed, and all of them before any is
  // emptied: a run refused at its start leaves every file it names as it was.
  std::pair<const char*, OutputFile*> outputs[] = {{"--trace", trace_ ? &trace_->File() : nullptr},
                                                   {"--record", recorder_ ? &recorder_->File() : nullptr}};
  for (auto [option, file] : outputs)
    if (error.empty() && file && !file->Open()) error = std::string(option) + ": " + file->Path() + " " + file->Error();
  for (auto [option, file] : outputs)
    if (error.empty() && file && !file->Begin()) error = std::string(option) + ": " + file->Path() + " " + file->Error();
  if (!error.empty()) {
    if (trace_) world_.RemoveListener(trace_.get());
    if (recorder_) world_.RemoveListener(recorder_.get());
    for (auto [option, file] : outputs)
      if (file) file->Discard();
  }
  world_.RemoveListener(held_log_.get());
  world_.echo_log = true;
  if (error.empty())
    for (const auto& [level, text] : held_log_->lines)
      std::fprintf(stderr, "%s\n", TerminalLine(level, text).c_str());
  held_log_.reset();
  return error;
}

bool Game::Step() {
  if (world_.QuitRequested()) return false;
  // Compare in frames so a limit of T seconds runs exactly round(T * 60) frames.
  if (options_.seconds >= 0 && world_.Frame() >= static_cast<int64_t>(options_.seconds / kFixedStep + 0.5)) return false;
  if (recorder_) recorder_->BeginPlayerTurn();
  if (autoplay_) autoplay_->BeforeStep();
  if (monkey_) monkey_->BeforeStep();
  if (child_) child_->BeforeStep();
  if (recorder_) recorder_->EndPlayerTurn();
  if (replay_) replay_->BeforeStep(world_);
  if (recorder_) recorder_->BeforeStep();
  if (world_.QuitRequested()) return false;
  if (replay_ && replay_->Over(world_)) return false;
  if (recorder_) recorder_->GameTurn(true);
  world_.Step(kFixedStep);
  if (recorder_) recorder_->GameTurn(false);
  if (shots_) shots_->AfterStep();
  return !world_.QuitRequested();
}

int Game::Finish() {
  world_.Pause();  // the run ends here: what the game keeps is written now
  if (recorder_) recorder_->GameTurn(true);
  if (replay_) replay_->AtExit(world_);
  world_.Emit([&](WorldListener& l) { l.OnSnapshot(world_); });
  if (shots_) shots_->AtExit();
  if (recorder_) recorder_->Finish();
  if (trace_) trace_->Finish();
  return world_.ExitCode();
}

}  // namespace pw::app
