#pragma once
// The command line of pedalworks: a contract that tests and tools outside the code rely on.
// Options are added, never renamed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw::app {

struct Options {
  bool headless = false;
  int autoplay = 0;          // playthroughs for the built-in player; 0 = off
  double monkey = 0;         // seconds of random play in each scene; 0 = off
  bool child = false;        // the child player plays to the end screen
  std::optional<uint64_t> child_seed;  // its own numbers; not given: --seed
  std::string scene;         // index, name or scene file; empty = scene 0
  double seconds = -1;       // quit after this much game time; < 0 = never
  int until_scene = -1;      // quit when the load of this scene index is requested
  std::string trace;         // JSON Lines event trace
  std::string shots;         // directory for screenshots
  // Settings store file. Not given: the user's config directory; given as "": in memory only.
  std::optional<std::string> settings;
  uint64_t seed = 1;
  std::string ads;           // behaviour of the simulated ad networks
  std::string record;        // write the run's input and what makes it repeatable (JSON Lines)
  std::string replay;        // play a recorded run's input back; its options come from the file
  std::string lang;          // the parent's language (en, de, fr, es, pt, it); empty = the system's
  std::optional<int> play_limit;  // minutes of play a day for this run, in place of the stored limit
  bool log_debug = false;    // --log debug: the debug lines on the terminal too
  bool help = false;
};

// The longest refusal line the game prints for its command line, in bytes.
inline constexpr size_t kMaxRefusal = 300;

// The one line a refusal of the command line is printed as: "pedalworks: " and the message,
// escaped (control characters, escape codes and bytes that are not UTF-8 as \xNN) and at most
// kMaxRefusal bytes; a longer one keeps its beginning and end with "..." between.
std::string RefusalText(std::string_view message);

// Parses argv; returns the refusal message or nothing.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out);
std::string Usage();

}  // namespace pw::app
