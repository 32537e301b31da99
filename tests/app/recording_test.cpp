// Recordings made by hand to do harm: each is refused in the one refusal line of the command line
// (exit code 2, escaped, at most 300 bytes, naming the file and the line) without doing the work
// it asks for, or replayed with what it carries escaped on the terminal.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace pw::hostile_recording_test {

namespace fs = std::filesystem;
using nlohmann::json;

struct Outcome {
  int code = -1;
  std::string err;
};

using pw::testing::ReadFile;
using pw::testing::WriteFile;

// The program with exactly these arguments (no shell between: a newline in a file name reaches it
// as it is), in `dir`. A run that does not end within its alarm shows as killed (-1).
Outcome Launch(const fs::path& dir, std::vector<std::string> args) {
  const fs::path err = dir / "stderr.txt";
  std::string binary = PEDALWORKS_BINARY;
  std::vector<char*> argv{binary.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(60);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (chdir(dir.c_str()) != 0 || e < 0) _exit(127);
    dup2(e, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(err)};
}

// The first line of a recording of this build (a run of scene 4), to build hostile files on.
json Header(const fs::path& dir) {
  const Outcome run = Launch(dir, {"--headless", "--scene", "4", "--seconds", "0.05", "--settings", "", "--record", "h.rec"});
  EXPECT_EQ(run.code, 0) << run.err;
  std::ifstream in(dir / "h.rec");
  std::string first;
  std::getline(in, first);
  json head = json::parse(first);
  head["seconds"] = -1.0;
  return head;
}

void ExpectOneRefusalLine(const Outcome& run, const std::string& file, const std::string& line, const std::string& says) {
  EXPECT_EQ(run.code, 2) << run.err.substr(0, 400);
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err.substr(0, 400);
  EXPECT_LE(run.err.size() - 1, 300u);
  EXPECT_EQ(run.err.rfind("pedalworks: ", 0), 0u) << run.err.substr(0, 400);
  for (char ch : run.err.substr(0, run.err.size() - 1))
    EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << "a raw control character in " << run.err.substr(0, 400);
  EXPECT_NE(run.err.find(file.substr(0, 40)), std::string::npos) << "names the file: " << run.err.substr(0, 400);
  EXPECT_NE(run.err.find(line + " "), std::string::npos) << "names the line: " << run.err.substr(0, 400);
  EXPECT_NE(run.err.find(says), std::string::npos) << run.err.substr(0, 400);
}

TEST(HostileRecording, IsRefusedInOneShortEscapedLineWithoutDoingItsWork) {
  pw::testing::OwnTempDir dir("pw_hostile");
  const json head = Header(dir.path());
  const std::string end = R"({"frame":60,"end":0})";
  auto with = [&](const char* key, json value) {
    json h = head;
    h[key] = std::move(value);
    return h.dump() + "\n" + end + "\n";
  };
  json many_settings = json::object();
  for (int k = 0; k < 200000; ++k) many_settings["k" + std::to_string(k)] = 0;
  struct Case {
    const char* what;
    std::string name;  // the file's name in the folder
    std::string text;
    std::string line;  // ":N:" of the refused line
    std::string says;
  };
  const Case cases[] = {
      {"a build with a newline and an escape code", "build.rec", with("build", "x\ny\x1b[31mred"), ":1:",
       "recorded by another build (x\\x0ay\\x1b[31mred;"},
      {"a build of a megabyte", "big_build.rec", with("build", std::string(1 << 20, 'b')), ":1:",
       "record it again with this build"},
      {"a file name of 4,000 letters", std::string(200, 'n') + ".rec", with("build", "other"), ":1:",
       "recorded by another build"},
      {"2^40 draws in one line: an hour of skipping", "draws.rec",
       head.dump() + "\n" + R"({"frame":5,"draws":1099511627776})" "\n" + end + "\n", ":2:", "'draws' is out of range"},
      {"more draws in one frame than a player draws", "frame_draws.rec",
       head.dump() + "\n" + R"({"frame":5,"draws":40})" "\n" R"({"frame":5,"draws":40})" "\n" + end + "\n", ":3:",
       "more than 64 draws in frame 5"},
      {"200,000 settings at the start", "settings.rec", with("settings_start", many_settings), ":1:",
       "'settings_start' holds 200000 settings"},
      {"200,000 keys of rows at the start", "rows.rec",
       [&] {
         json rows = json::object();
         for (int k = 0; k < 200000; ++k) rows["k" + std::to_string(k)] = json::array({json::array({1})});
         return with("settings_rows", rows);
       }(),
       ":1:", "'settings_rows' holds 200000 settings"},
      {"a key of rows that drives the terminal", "rows_key.rec",
       with("settings_rows", {{"\x1b]0;owned\x07", json::array({json::array({0.5})})}}), ":1:",
       "settings rows '\\x1b]0;owned\\x07' are not rows"},
      {"a settings key that drives the terminal", "key.rec", with("settings_start", {{"\x1b]0;owned\x07", 1.5}}), ":1:",
       "settings value '\\x1b]0;owned\\x07' is not a 32-bit whole number"},
      {"a run that ends after its own seconds", "long.rec",
       [&] {
         json h = head;
         h["seconds"] = 1.0;
         return h.dump() + "\n" + R"({"frame":100000,"end":0})" "\n";
       }(),
       ":2:", "after its own 'seconds'"},
      {"a few bytes that ask for years of frames", "years.rec", head.dump() + "\n" + R"({"frame":18000000000,"end":0})" "\n",
       ":2:", "more than a day of play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A name of 4,000 letters and more: folders of 200 (a name of the file system holds at most
    // 255, a path at most 4,096).
    fs::path file = dir.path();
    if (c.name.size() > 100) {
      for (int k = 0; k < 19; ++k) file /= std::string(200, 'd');
      fs::create_directories(file);
    }
    file /= c.name;
    WriteFile(file, c.text);
    ExpectOneRefusalLine(Launch(dir.path(), {"--headless", "--replay", file.string()}), file.string(), c.line, c.says);
  }
}

// A trace written over the recording it replays would end the recording: refused, and the
// recording keeps every byte.
TEST(HostileRecording, ATraceOverItsOwnRecordingIsRefused) {
  pw::testing::OwnTempDir dir("pw_hostile_self");
  const std::string text = Header(dir.path()).dump() + "\n" + R"({"frame":3,"end":0})" "\n";
  WriteFile(dir.path() / "run.rec", text);
  const Outcome run = Launch(dir.path(), {"--headless", "--replay", "run.rec", "--trace", "./run.rec"});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("--trace and --replay name one file"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(dir.path() / "run.rec"), text);
}

// A logged line of a recording reaches the terminal as every other log line: escaped.
TEST(HostileRecording, ALoggedLineIsEscapedOnTheTerminal) {
  pw::testing::OwnTempDir dir("pw_hostile_log");
  const std::string text = json::parse(R"({"frame":1,"log":"info","text":"\u001b[2Jgone\nforged line"})").dump();
  WriteFile(dir.path() / "log.rec", Header(dir.path()).dump() + "\n" + text + "\n" + R"({"frame":3,"end":0})" "\n");
  const Outcome run = Launch(dir.path(), {"--headless", "--replay", "log.rec"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("[info] \\x1b[2Jgone\\x0aforged line\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
}

}  // namespace pw::hostile_recording_test
