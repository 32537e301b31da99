// Determinism from outside: two runs of the program with the same seed, the built-in player
// playing the whole game from a first launch, write byte-identical traces.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/compiler.h"

namespace {

namespace fs = std::filesystem;

// Plays the whole game twice with one seed, each time in a process of its own, and compares the
// two traces byte by byte. TraceOfARun gives each run its own trace and settings files under the
// caller's name, so nothing the first run stores reaches the second.
std::string TraceOfARun(const fs::path& dir, const std::string& name, int seed) {
  const fs::path trace = dir / (name + ".jsonl");
  const fs::path settings = dir / (name + "_settings.json");  // a first launch each time
  PW_GCC12_STRING_FALSE_POSITIVES_BEGIN
  const std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --autoplay=1 --seed " + std::to_string(seed) +
                          " --settings " + settings.string() + " --trace " + trace.string() + " >/dev/null 2>&1";
  PW_GCC12_STRING_FALSE_POSITIVES_END
  const int status = std::system(cmd.c_str());
  // An EXPECT, because the ASSERT macros return without a value and cannot stand in a function
  // that returns a string.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  std::ifstream in(trace, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SameSeedTrace, TwoRunsWithOneSeedWriteTheSameBytes) {
  const fs::path dir = fs::temp_directory_path() / ("pw_same_seed_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string a = TraceOfARun(dir, "a", 11);
  const std::string b = TraceOfARun(dir, "b", 11);
  ASSERT_GT(a.size(), 10000u) << "a whole game's trace";
  EXPECT_NE(a.find("\"name\":\"end\""), std::string::npos) << "the player reached the end screen";
  if (a != b) {
    // Ends at the first differing byte, or at the shorter trace's length when the longer one
    // merely goes on.
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const size_t line_start = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
    ADD_FAILURE() << "the traces part at byte " << at << ", in the line\n"
                  << a.substr(line_start, a.find('\n', at) - line_start) << "\nagainst\n"
                  << b.substr(line_start, b.find('\n', line_start) - line_start);
  }
  // A mismatch still gets here, but a trace that is too short returns above and leaves the folder
  // in place.
  fs::remove_all(dir);
}

}  // namespace
