#include "app/options.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>
#include <set>

#include "adnet/ad_options.h"
#include "platform/number_text.h"
#include "platform/text_line.h"
#include "shell/language.h"

namespace pw::app {

namespace {

// Ten years of game time: far beyond any run, and its frame count fits a 64-bit integer.
constexpr double kMaxSeconds = 10.0 * 365 * 24 * 3600;

bool ParseSeconds(const std::string& s, double& out) {
  auto v = ParseDecimal(s, 0, kMaxSeconds);
  if (v) out = *v;
  return v.has_value();
}

template <class Int>
bool ParseWhole(const std::string& s, Int& out) {
  auto v = pw::ParseWhole<Int>(s);
  if (v) out = *v;
  return v.has_value();
}

// A value that reads as a number is a scene index; anything else a scene name or file.
bool LooksLikeIndex(const std::string& s) {
  return !s.empty() && s.find_first_not_of("-+0123456789") == std::string::npos;
}

// The options a replay goes with: where it is shown and what it writes, never how it plays.
constexpr const char* kReplayCompanions[] = {"--replay", "--headless", "--trace", "--shots", "--help"};

// Whether two paths name one file: the same words, the same file on the disk, or (for files not
// made yet) the same place once "." and ".." and links are resolved.
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  namespace fs = std::filesystem;
  std::error_code ea, eb;
  if (fs::exists(a, ea) && fs::exists(b, eb)) return fs::equivalent(a, b, ea) && !ea;
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, ea), ea), cb = fs::weakly_canonical(fs::absolute(b, eb), eb);
  return !ea && !eb && ca == cb;
}

}  // namespace

std::string Usage() {
  return "usage: pedalworks [options]\n"
         "  (no options)             play in a window\n"
         "  --headless               no window, no audio device; fixed 1/60 s steps as fast as possible\n"
         "  --autoplay[=N]           a built-in player plays N playthroughs (default 1), then quits\n"
         "  --monkey[=SECONDS]       a random player taps, holds and drags for SECONDS (default 60) of game\n"
         "                           time in each scene, then plays on to the next; quits after the end screen\n"
         "  --child[=SEED]           a player that plays as a small child (slow, aims roughly, cannot read) from\n"
         "                           a first launch to the end screen; exit code 3 when a scene stays 600 s\n"
         "  --log info|debug         the log lines the terminal shows (default info: no per-frame numbers)\n"
         "  --scene INDEX|NAME|FILE  start in that scene (or scene file) instead of scene 0\n"
         "  --seconds T              quit after T seconds of game time\n"
         "  --until-scene N          quit when the load of scene N is requested\n"
         "  --trace FILE             write the event trace as JSON Lines\n"
         "  --shots DIR              write a PNG of the screen at every scene start + 1 s and at exit\n"
         "  --settings FILE          the settings store file (default: under the user's config directory; \"\": in memory)\n"
         "  --seed N                 seed of every random number\n"
         "  --ads OPTIONS            behaviour of the simulated ad networks: fill=0..1, latency=S|never,\n"
         "                           failure=0..1, video=on|off, video_seconds=S, store=on|off,\n"
         "                           cap=S|off (seconds of play between full-screen ads, default 180),\n"
         "                           first=stage|off (stage: none before the first machine is done; default)\n"
         "  --lang LANGUAGE          the parent's language: en, de, fr, es, pt, it (default: the system's)\n"
         "  --play-limit MINUTES     minutes of play a day for this run, in place of the parents' corner's\n"
         "  --record FILE            write the run's input, seed and options, to replay it exactly\n"
         "  --replay FILE            play a recorded run again from its file (no built-in player; the run's\n"
         "                           options come from the file; only --headless, --trace and --shots go with it)\n";
}

std::string RefusalText(std::string_view message) {
  return RefusalLine("pedalworks: " + std::string(message), kMaxRefusal);
}

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out) {
  std::set<std::string> given;  // the options named, without their values
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    given.insert(a.substr(0, a.find('=')));
    auto value = [&](std::string& v) -> bool {
      if (k + 1 >= args.size()) return false;
      v = args[++k];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--autoplay") {
      out.autoplay = 1;
    } else if (a.starts_with("--autoplay=")) {
      if (!ParseWhole(a.substr(11), out.autoplay) || out.autoplay < 1)
        return "--autoplay=N takes a whole number of playthroughs, 1 or more";
    } else if (a == "--monkey") {
      out.monkey = 60;
    } else if (a.starts_with("--monkey=")) {
      if (!ParseSeconds(a.substr(9), out.monkey) || out.monkey <= 0)
        return "--monkey=SECONDS takes a number of seconds of random play in each scene, more than 0";
    } else if (a == "--child") {
      out.child = true;
    } else if (a.starts_with("--child=")) {
      uint64_t seed = 0;
      if (!ParseWhole(a.substr(8), seed)) return "--child=SEED takes a whole number (0 to 18446744073709551615)";
      out.child = true;
      out.child_seed = seed;
    } else if (a == "--log") {
      if (!value(v) || (v != "debug" && v != "info")) return "--log takes a level: info or debug";
      out.log_debug = v == "debug";
    } else if (a == "--scene") {
      if (!value(out.scene) || out.scene.empty()) return "--scene takes a scene index, a scene name or a scene file";
      int index = 0;
      if (LooksLikeIndex(out.scene) && (!ParseWhole(out.scene, index) || index < 0))
        return "--scene: '" + out.scene + "' is not a scene index (a whole number, 0 or more)";
    } else if (a == "--seconds") {
      if (!value(v) || !ParseSeconds(v, out.seconds)) return "--seconds takes a number of seconds, 0 or more (at most ten years)";
    } else if (a == "--until-scene") {
      if (!value(v) || !ParseWhole(v, out.until_scene) || out.until_scene < 0)
        return "--until-scene takes a scene index";
    } else if (a == "--trace") {
      if (!value(out.trace)) return "--trace takes a file name";
    } else if (a == "--shots") {
      if (!value(out.shots)) return "--shots takes a directory";
    } else if (a == "--settings") {
      if (!value(v)) return "--settings takes a file name (\"\" keeps the settings in memory)";
      out.settings = v;
    } else if (a == "--seed") {
      if (!value(v) || !ParseWhole(v, out.seed)) return "--seed takes a whole number (0 to 18446744073709551615)";
    } else if (a == "--lang") {
      if (!value(out.lang) || (!out.lang.empty() && LanguageOfLocale(out.lang).empty()))
        return "--lang takes a language: en, de, fr, es, pt or it (or a locale such as de_DE.UTF-8)";
    } else if (a == "--play-limit") {
      int minutes = 0;
      if (!value(v) || !ParseWhole(v, minutes) || minutes < 0 || minutes > 24 * 60)
        return "--play-limit takes the minutes of play a day, 0 (no limit) to 1440";
      out.play_limit = minutes;
    } else if (a == "--ads") {
      if (!value(out.ads)) return "--ads takes the options of the simulated ad networks";
      AdNetworkOptions ads;
      if (auto error = ParseAdOptions(out.ads, ads)) return error;  // it names the option itself
    } else if (a == "--record") {
      if (!value(out.record) || out.record.empty()) return "--record takes a file name";
    } else if (a == "--replay") {
      if (!value(out.replay) || out.replay.empty()) return "--replay takes a recorded run's file";
    } else {
      return "unknown option '" + a + "' (pedalworks --help lists the options)";
    }
  }
  if ((out.monkey > 0) + (out.autoplay > 0) + out.child > 1) return "--monkey, --autoplay and --child are players; choose one";
  if (!out.replay.empty())
    for (const std::string& option : given)
      if (std::find(std::begin(kReplayCompanions), std::end(kReplayCompanions), option) == std::end(kReplayCompanions))
        return "--replay takes the run's options from its file; give only --headless, --trace and --shots with it, not " +
               option;
  // Each output its own file: two writers of one file would leave neither whole, and a trace
  // written over the recording it replays would end that recording.
  const std::pair<const char*, std::string> outputs[] = {{"--trace", out.trace},
                                                         {"--record", out.record},
                                                         {"--settings", out.settings.value_or("")},
                                                         {"--replay", out.replay}};
  for (size_t i = 0; i < std::size(outputs); ++i)
    for (size_t j = i + 1; j < std::size(outputs); ++j)
      if (!outputs[i].second.empty() && !outputs[j].second.empty() && SameFile(outputs[i].second, outputs[j].second))
        return std::string(outputs[i].first) + " and " + outputs[j].first + " name one file (" + outputs[i].second +
               "); give each its own";
  return std::nullopt;
}

}  // namespace pw::app
