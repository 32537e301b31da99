#include "app/recording.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <algorithm>
#include <string_view>
#include <utility>

#include <unistd.h>

#include "adnet/ad_options.h"
#include "app/front_end.h"
#include "platform/file_open.h"
#include "platform/settings.h"
#include "platform/text_line.h"
#include "shell/language.h"
#include "shell/parental_gate.h"
#include "shell/scene_table.h"

namespace pw::app {

using json = nlohmann::ordered_json;
// A recording is read into sorted maps: an object with many keys reads in n log n, where the
// ordered form (kept for writing, so a header reads in a fixed order) looks up every key anew.
using read_json = nlohmann::json;

namespace {

constexpr int kFormat = 3;
// The largest recording (or scene file) read. A playthrough records about 25 bytes a frame (a
// monkey round from the loading screen to the end, 98,000 frames, is 2.5 MB): 64 MB is ten hours
// of play, and is read and replayed within a few seconds whatever it holds.
constexpr size_t kMaxRecording = size_t{64} << 20;
// The program's version, part of the build a recording belongs to.
constexpr const char* kProgramVersion = "1.0.0";
constexpr const char* kMarker = "pedalworks_recording";
// The keys the front ends send: the back key only.
constexpr const char* kKeys[] = {"escape"};
// Far beyond any scene (the scenes span tens of units), and far within a float.
constexpr double kMaxCoordinate = 1e6;
// The longest run a replay plays: a day of frames (5,184,000), which the headless runner steps in
// about 5 s. A monkey soak of 600 s in every scene is about 9 hours; a run meant to go on longer
// is not one to replay, and a file of a few bytes cannot ask for years of stepping.
constexpr int64_t kMaxFrame = int64_t{24} * 3600 * 60;
// The most raw numbers a built-in player draws from the game's numbers in one frame: it picks a
// tyre and a bottle, or one painting move, a handful at most. A recording asking to skip more is
// not a run of this game (and skipping 2^40 would take an hour).
constexpr uint64_t kMaxDrawsPerFrame = 64;
// The most settings a run can begin with: as many keys as fit into the largest settings file the
// store reads, at six bytes each ("a":0,).
constexpr size_t kMaxSettingsKeys = static_cast<size_t>(Settings::kMaxFileBytes) / 6;
// How much of a recorded text a refusal repeats.
constexpr size_t kQuoted = 60;

uint64_t Fnv(uint64_t h, std::string_view bytes) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}

// All of the regular file at `path` (a scene file for the build's hash, a recording), read
// without waiting on whatever lies at the path: false with `why` set if it cannot be.
bool ReadWhole(const std::string& path, std::string& text, std::string& why) {
  const int fd = OpenFileToRead(path, why);
  if (fd < 0) return false;
  const bool read = ReadAll(fd, kMaxRecording, text, why);
  close(fd);
  return read;
}

const char* PhaseName(PointerPhase p) {
  switch (p) {
    case PointerPhase::kDown: return "down";
    case PointerPhase::kMove: return "move";
    case PointerPhase::kUp: return "up";
  }
  return "down";
}

// A coordinate in the shortest decimal form (of 6 to 9 digits) that reads back, as the replay reads
// it (a double made a float), to exactly the same float; else in full.
double Coordinate(float v) {
  for (int digits = 6; digits <= 9; ++digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
    const double shorter = std::strtod(text, nullptr);
    if (static_cast<float>(shorter) == v) return shorter;
  }
  return static_cast<double>(v);
}

std::string SettingsKind(const Options& options) {
  if (!options.settings) return "default";
  return options.settings->empty() ? "memory" : "file";
}

}  // namespace

std::string BuildId() { return kProgramVersion; }

std::string SceneFileHash(const std::string& path) {
  std::string text, why;
  const bool ok = ReadWhole(path, text, why);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(Fnv(0xcbf29ce484222325ULL, ok ? text : std::string("(missing)"))));
  return hex;
}

// --- recording ---------------------------------------------------------------------------------

RunRecorder::RunRecorder(World& world, const std::string& path, const Options& options, const Start& begun,
                         const std::string& scenes_dir)
    : world_(world), file_(path), scenes_dir_(scenes_dir) {
  json start = json::object();
  for (const auto& [key, value] : begun.settings) start[key] = value;
  json rows = json::object();
  for (const auto& [key, value] : begun.rows) rows[key] = value;
  head_ = std::make_unique<json>(json{{kMarker, kFormat},
               {"build", BuildId()},
               {"seed", options.seed},
               {"step", static_cast<double>(kFixedStep)},
               {"scene", options.scene.empty() ? "0" : options.scene},
               {"headless", options.headless},
               {"autoplay", options.autoplay},
               {"monkey", options.monkey},
               {"seconds", options.seconds},
               {"until_scene", options.until_scene},
               {"ads", options.ads},
               {"settings", SettingsKind(options)},
               {"settings_start", std::move(start)},
               {"settings_rows", std::move(rows)},
               {"lang", begun.lang},
               {"date", begun.date},
               {"play_limit", options.play_limit ? *options.play_limit : -1},
               {"gate_seed", begun.gate_seed}});
  for (const char* key : kKeys) keys_[key] = world_.KeyDown(key);
}

RunRecorder::~RunRecorder() = default;

void RunRecorder::Write(const std::string& line) {
  body_ += line;
  body_ += '\n';
}

void RunRecorder::BeginPlayerTurn() {
  draws_before_ = world_.random().Draws();
  quit_before_ = world_.QuitRequested();
}

void RunRecorder::EndPlayerTurn() {
  const int64_t frame = world_.Frame();
  if (uint64_t drawn = world_.random().Draws() - draws_before_; drawn > 0)
    Write(json({{"frame", frame}, {"draws", drawn}}).dump());
  if (!quit_before_ && world_.QuitRequested()) Write(json({{"frame", frame}, {"quit", world_.ExitCode()}}).dump());
}

void RunRecorder::OnLog(LogLevel level, const std::string& text) {
  if (game_turn_) return;
  Write(json({{"frame", world_.Frame()}, {"log", LogLevelName(level)}, {"text", text}})
            .dump(-1, ' ', false, json::error_handler_t::replace));
}

void RunRecorder::BeforeStep() {
  const int64_t frame = world_.Frame();
  for (const PointerEvent& e : world_.GetSystem<PointerInput>().Queued()) {
    json at = json::array({Coordinate(e.world.x), Coordinate(e.world.y), Coordinate(e.world.z)});
    Write(json({{"frame", frame}, {"pointer", e.pointer}, {"phase", PhaseName(e.phase)}, {"at", std::move(at)}})
              .dump());
  }
  for (auto& [key, down] : keys_) {
    const bool now = world_.KeyDown(key);
    if (now == down) continue;
    down = now;
    Write(json({{"frame", frame}, {"key", key}, {"down", now}}).dump());
  }
}

void RunRecorder::OnSceneFileRead(const std::string& path) {
  // Named from the scene folder when it lies there, so the recording plays wherever the game's
  // files are; a scene file of its own keeps the path it was given.
  const std::string folder = scenes_dir_ + "/";
  std::string name = path.starts_with(folder) ? path.substr(folder.size()) : path;
  if (!path.starts_with(folder) && name.find('/') == std::string::npos) name = "./" + name;
  json& scenes = (*head_)["scenes"];
  if (!scenes.contains(name)) scenes[name] = SceneFileHash(path);
}

void RunRecorder::Finish() {
  Write(json({{"frame", world_.Frame()}, {"end", world_.ExitCode()}}).dump());
  // The first line names the scene files the run read, known only now.
  if (!head_->contains("scenes")) (*head_)["scenes"] = json::object();
  file_.Write(head_->dump(-1, ' ', false, json::error_handler_t::replace));
  file_.Write("\n");
  file_.Write(body_);
  body_.clear();
  file_.Flush();
}

// --- replay ------------------------------------------------------------------------------------

namespace {

// Reads one field of a line, or says what is wrong with it.
class Fields {
 public:
  explicit Fields(const read_json& j) : j_(j) {}
  const std::string& error() const { return error_; }
  bool Has(const char* key) const { return j_.contains(key); }

  template <class T>
  bool Int(const char* key, T lo, T hi, T& out) {
    const read_json* v = Find(key);
    if (!v) return false;
    if (!v->is_number_integer()) return Fail(std::string("'") + key + "' is not a whole number");
    auto take = [&](auto x) {
      if (std::cmp_less(x, lo) || std::cmp_greater(x, hi))
        return Fail(std::string("'") + key + "' is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) +
                    ")");
      out = static_cast<T>(x);
      return true;
    };
    return v->is_number_unsigned() ? take(v->get<uint64_t>()) : take(v->get<int64_t>());
  }
  bool Number(const char* key, double lo, double hi, double& out) {
    const read_json* v = Find(key);
    if (!v) return false;
    if (!v->is_number()) return Fail(std::string("'") + key + "' is not a number");
    out = v->get<double>();
    if (!std::isfinite(out) || out < lo || out > hi) return Fail(std::string("'") + key + "' is out of range");
    return true;
  }
  bool String(const char* key, std::string& out) {
    const read_json* v = Find(key);
    if (!v) return false;
    if (!v->is_string()) return Fail(std::string("'") + key + "' is not a string");
    out = v->get<std::string>();
    return true;
  }
  bool Bool(const char* key, bool& out) {
    const read_json* v = Find(key);
    if (!v) return false;
    if (!v->is_boolean()) return Fail(std::string("'") + key + "' is not true or false");
    out = v->get<bool>();
    return true;
  }
  bool Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }

 private:
  const read_json* Find(const char* key) {
    auto it = j_.find(key);
    if (it == j_.end()) {
      Fail(std::string("no '") + key + "'");
      return nullptr;
    }
    return &*it;
  }
  const read_json& j_;
  std::string error_;
};

}  // namespace

std::string RunReplay::Load(const std::string& path, const std::string& scenes_dir) {
  // A recording is read whole, from a regular file only: a FIFO or a device is refused at once.
  std::string why, whole;
  if (!ReadWhole(path, whole, why)) return path + ": " + why;
  size_t n = 0;
  auto refuse = [&](const std::string& why) { return path + ":" + std::to_string(n) + ": " + why; };
  bool ended = false;
  int64_t last_frame = 0;
  uint64_t frame_draws = 0;  // drawn in the frame of the last line
  for (size_t at = 0; at < whole.size();) {
    const size_t eol = std::min(whole.find('\n', at), whole.size());
    const std::string_view text(whole.data() + at, eol - at);
    at = eol + 1;
    ++n;
    if (ended) return refuse("a line after the run's last line");
    read_json j = read_json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return refuse("not a JSON object");
    Fields f(j);
    if (n == 1) {
      int format = 0;
      if (!f.Has(kMarker)) return refuse("not a recorded run of pedalworks");
      if (!f.Int(kMarker, 1, std::numeric_limits<int>::max(), format)) return refuse(f.error());
      if (format != kFormat)
        return refuse("recorded in format " + std::to_string(format) + "; this build reads format " +
                      std::to_string(kFormat));
      std::string recorded_build;
      if (!f.String("build", recorded_build) || !f.String("scene", run_.scene)) return refuse(f.error());
      if (const std::string build = BuildId(); recorded_build != build)
        return refuse("recorded by another build (" + OneLine(recorded_build, kQuoted) + "; this one is " + build +
                      "): record it again with this build");
      auto scenes = j.find("scenes");
      if (scenes == j.end() || !scenes->is_object()) return refuse("no 'scenes' object");
      for (auto it = scenes->begin(); it != scenes->end(); ++it) {
        const std::string& name = it.key();
        if (!it->is_string()) return refuse("the hash of scene file " + OneLine(name, kQuoted) + " is not a string");
        const std::string file = name.find('/') != std::string::npos ? name : scenes_dir + "/" + name;
        if (SceneFileHash(file) != it->get<std::string>())
          return refuse("scene file " + OneLine(name, kQuoted) + " has changed since the run was recorded: record it again");
      }
      double step = 0;
      if (!f.Number("step", 0, 1, step)) return refuse(f.error());
      if (step != static_cast<double>(kFixedStep)) return refuse("recorded with another fixed step");
      std::string settings;
      if (!f.Int("seed", uint64_t{0}, std::numeric_limits<uint64_t>::max(), run_.seed) ||
          !f.Bool("headless", run_.headless) ||
          !f.Int("autoplay", 0, std::numeric_limits<int>::max(), run_.autoplay) ||
          !f.Number("monkey", 0, 1e9, run_.monkey) || !f.Number("seconds", -1, 1e9, run_.seconds) ||
          !f.Int("until_scene", -1, std::numeric_limits<int>::max(), run_.until_scene) ||
          !f.String("ads", run_.ads) || !f.String("settings", settings))
        return refuse(f.error());
      if (run_.scene.empty()) return refuse("'scene' is empty");
      if (run_.seconds < 0 && run_.seconds != -1) return refuse("'seconds' is out of range");
      AdNetworkOptions ads;
      if (!run_.ads.empty())
        if (auto error = ParseAdOptions(run_.ads, ads)) return refuse("'ads': " + *error);
      if (settings != "default" && settings != "memory" && settings != "file")
        return refuse("'settings' is not default, memory or file");
      auto start = j.find("settings_start");
      if (start == j.end() || !start->is_object()) return refuse("no 'settings_start' object");
      if (start->size() > kMaxSettingsKeys)
        return refuse("'settings_start' holds " + std::to_string(start->size()) + " settings; a run begins with at most " +
                      std::to_string(kMaxSettingsKeys));
      settings_start_.clear();
      for (auto it = start->begin(); it != start->end(); ++it) {
        if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<uint64_t>() > INT32_MAX) ||
            (!it->is_number_unsigned() &&
             (it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX)))
          return refuse("settings value '" + OneLine(it.key(), kQuoted) + "' is not a 32-bit whole number");
        settings_start_[it.key()] = static_cast<int>(it->get<int64_t>());
      }
      rows_start_.clear();
      if (auto rows = j.find("settings_rows"); rows != j.end()) {
        if (!rows->is_object()) return refuse("'settings_rows' is not an object");
        if (rows->size() > kMaxSettingsKeys)
          return refuse("'settings_rows' holds " + std::to_string(rows->size()) + " settings; a run begins with at most " +
                        std::to_string(kMaxSettingsKeys));
        for (auto it = rows->begin(); it != rows->end(); ++it) {
          auto& kept = rows_start_[it.key()];
          bool fits = it->is_array();
          for (auto row = it->begin(); fits && row != it->end(); ++row) {
            fits = row->is_array();
            auto& out = kept.emplace_back();
            for (auto v = row->begin(); fits && v != row->end(); ++v) {
              fits = v->is_number_integer() && !(v->is_number_unsigned() && v->get<uint64_t>() > INT32_MAX) &&
                     (v->is_number_unsigned() || (v->get<int64_t>() >= INT32_MIN && v->get<int64_t>() <= INT32_MAX));
              if (fits) out.push_back(static_cast<int>(v->get<int64_t>()));
            }
          }
          if (!fits)
            return refuse("settings rows '" + OneLine(it.key(), kQuoted) + "' are not rows of 32-bit whole numbers");
        }
      }
      int play_limit = -1;
      if (!f.String("lang", run_.lang) || !f.Int("date", 0, 99991231, date_) ||
          !f.Int("play_limit", -1, 24 * 60, play_limit))
        return refuse(f.error());
      if (!run_.lang.empty() && LanguageOfLocale(run_.lang).empty())
        return refuse("'lang' is not a language of the game");
      if (play_limit >= 0) run_.play_limit = play_limit;
      gate_seed_ = GateSeedOfRun(run_.seed);
      if (f.Has("gate_seed") && !f.Int("gate_seed", uint64_t{0}, std::numeric_limits<uint64_t>::max(), gate_seed_))
        return refuse(f.error());
      continue;
    }
    Line line;
    if (!f.Int("frame", int64_t{0}, std::numeric_limits<int64_t>::max(), line.frame)) return refuse(f.error());
    if (line.frame > kMaxFrame)
      return refuse("frame " + std::to_string(line.frame) + " is more than a day of play after the start (" +
                    std::to_string(kMaxFrame) + " frames), longer than a replay plays");
    if (line.frame < last_frame) return refuse("frame " + std::to_string(line.frame) + " comes after frame " +
                                               std::to_string(last_frame));
    if (line.frame != last_frame) frame_draws = 0;
    last_frame = line.frame;
    if (f.Has("pointer")) {
      std::string phase;
      if (!f.Int("pointer", 0, std::numeric_limits<int>::max(), line.pointer.pointer) || !f.String("phase", phase))
        return refuse(f.error());
      if (phase == "down")
        line.pointer.phase = PointerPhase::kDown;
      else if (phase == "move")
        line.pointer.phase = PointerPhase::kMove;
      else if (phase == "up")
        line.pointer.phase = PointerPhase::kUp;
      else
        return refuse("'phase' is not down, move or up");
      auto at = j.find("at");
      if (at == j.end() || !at->is_array() || at->size() != 3) return refuse("'at' is not three numbers");
      float v[3];
      for (size_t k = 0; k < 3; ++k) {
        const json& c = (*at)[k];
        if (!c.is_number() || !std::isfinite(c.get<double>()) || std::fabs(c.get<double>()) > kMaxCoordinate)
          return refuse("'at' is not three numbers within " + std::to_string(static_cast<int>(kMaxCoordinate)));
        v[k] = static_cast<float>(c.get<double>());
      }
      line.pointer.world = {v[0], v[1], v[2]};
      line.kind = Kind::kPointer;
    } else if (f.Has("key")) {
      std::string key;
      if (!f.String("key", key) || !f.Bool("down", line.down)) return refuse(f.error());
      if (key != "escape") return refuse("'key' is not a key the game knows ('escape')");
      line.kind = Kind::kKey;
    } else if (f.Has("log")) {
      std::string level;
      std::string logged;
      if (!f.String("log", level) || !f.String("text", logged)) return refuse(f.error());
      line.number = texts_.size();
      texts_.push_back(std::move(logged));
      if (level == "info")
        line.level = LogLevel::Info;
      else if (level == "warning")
        line.level = LogLevel::Warning;
      else
        return refuse("'log' is not info or warning");
      line.kind = Kind::kLog;
    } else if (f.Has("draws")) {
      if (!f.Int("draws", uint64_t{1}, kMaxDrawsPerFrame, line.number)) return refuse(f.error());
      if ((frame_draws += line.number) > kMaxDrawsPerFrame)
        return refuse("more than " + std::to_string(kMaxDrawsPerFrame) + " draws in frame " + std::to_string(line.frame) +
                      ", more than a player draws");
      line.kind = Kind::kDraws;
    } else if (f.Has("quit")) {
      if (!f.Int("quit", uint64_t{0}, uint64_t{255}, line.number)) return refuse(f.error());
      line.kind = Kind::kQuit;
    } else if (f.Has("end")) {
      int code = 0;
      if (!f.Int("end", 0, 255, code)) return refuse(f.error());
      end_frame_ = line.frame;
      ended = true;
      continue;
    } else {
      return refuse("not a line of a recorded run (pointer, key, log, draws, quit or end)");
    }
    lines_.push_back(std::move(line));
  }
  if (n == 0) return path + ":1: empty, not a recorded run";
  ++n;
  if (!ended) return refuse("the run's last line ('end') is missing: the recording was cut short");
  if (run_.seconds >= 0 && end_frame_ > static_cast<int64_t>(run_.seconds / kFixedStep + 0.5) + 1)
    return path + ":" + std::to_string(n - 1) + ": the run ends at frame " + std::to_string(end_frame_) +
           ", after its own 'seconds' (" + std::to_string(run_.seconds) + ")";
  return {};
}

void RunReplay::ApplyTo(Options& options) const {
  options.seed = run_.seed;
  options.scene = run_.scene;
  options.seconds = run_.seconds;
  options.until_scene = run_.until_scene;
  options.ads = run_.ads;
  options.lang = run_.lang;
  options.play_limit = run_.play_limit;
  options.autoplay = 0;
  options.monkey = 0;
  options.settings = std::string();
}

void RunReplay::BeforeStep(World& world) {
  world.GetSystem<PointerInput>().DropQueued();
  Give(world);
  for (const char* key : kKeys) world.SetKeyDown(key, keys_[key]);
}

void RunReplay::Give(World& world) {
  auto& pointers = world.GetSystem<PointerInput>();
  const int64_t frame = world.Frame();
  for (; next_ < lines_.size() && lines_[next_].frame <= frame; ++next_) {
    const Line& line = lines_[next_];
    switch (line.kind) {
      case Kind::kPointer: pointers.Queue(line.pointer); break;
      case Kind::kKey: keys_[kKeys[0]] = line.down; break;
      case Kind::kLog: world.Log(line.level, texts_[line.number]); break;
      case Kind::kDraws: world.random().Skip(line.number); break;
      case Kind::kQuit: world.Quit(static_cast<int>(line.number)); break;
    }
  }
}

}  // namespace pw::app
