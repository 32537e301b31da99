// The headless runner as tools outside the code use it: the command line, the exit codes and the
// event trace.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct RunResult {
  int code;
  std::string err;
  std::vector<json> trace;
};

// Runs the game binary with fixed arguments (no shell words from outside: every argument is ours).
RunResult Pedalworks(const std::string& args) {
  fs::path dir = fs::temp_directory_path() / ("pw_runner_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path trace = dir / "trace.jsonl", err = dir / "err.txt";
  fs::remove(trace);
  std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --settings " + (dir / "settings.json").string() +
                    " --trace " + trace.string() + " " + args + " 2>" + err.string();
  int status = std::system(cmd.c_str());
  RunResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, {}};
  std::ifstream e(err);
  r.err.assign(std::istreambuf_iterator<char>(e), {});
  std::ifstream t(trace);
  for (std::string line; std::getline(t, line);) r.trace.push_back(json::parse(line));
  return r;
}

std::string Fixture(const char* name) { return std::string(PEDALWORKS_SOURCE_DIR) + "/tests/fixtures/runner/" + name; }

TEST(Runner, RunsAFixtureSceneAndWritesAReadableTrace) {
  RunResult r = Pedalworks("--scene " + Fixture("workshop.json") + " --seconds 5");
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_GE(r.trace.size(), 4u);
  EXPECT_EQ(r.trace.front()["ev"], "scene");
  EXPECT_EQ(r.trace.front()["name"], "workshop");
  EXPECT_EQ(r.trace.front()["index"], 3);
  const json& last = r.trace.back();
  EXPECT_EQ(last["ev"], "quit");
  EXPECT_EQ(last["frame"], 300) << "5 s of 1/60 s frames";
  const json& snap = r.trace[r.trace.size() - 2];
  ASSERT_EQ(snap["ev"], "snapshot");
  bool saw_crate = false;
  for (const json& o : snap["objects"]) {
    if (o["name"] != "crate") continue;
    saw_crate = true;
    EXPECT_NEAR(o["world_position"][0].get<double>(), 2.0, 1e-3) << "the floor's scale carries the child";
    EXPECT_NEAR(o["local_euler"][2].get<double>(), 30, 1e-3);
    EXPECT_EQ(o["sorting_order"], 2);
  }
  EXPECT_TRUE(saw_crate);
  int sounds = 0;
  for (const json& e : r.trace)
    if (e["ev"] == "sound" && e["state"] == "play") ++sounds;
  EXPECT_EQ(sounds, 2) << "music and machine_s play when the scene starts";
}

TEST(Runner, RefusesBadInputWithOneLineAndExitCode2) {
  struct Case {
    std::string args, says;
  } cases[] = {
      {"--scene " + Fixture("broken_field.json"), "broken_field.json: object 'machine_s', component 'SoundSource', field 'clip'"},
      {"--scene " + Fixture("missing.json"), "missing.json"},
      {"--scene 99", "scene index 99 is not in the scene table"},
      {"--scene Nowhere", "scene name 'Nowhere' is not in the scene table"},
      {"--seconds soon", "--seconds takes a number"},
      {"--seconds inf", "--seconds takes a number"},
      {"--seconds nan", "--seconds takes a number"},
      {"--seconds 1e300", "--seconds takes a number"},
      {"--seconds -0.5", "--seconds takes a number"},
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"--log loud", "--log takes a level"},
      {"--log", "--log takes a level"},
  };
  for (const Case& c : cases) {
    RunResult r = Pedalworks(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\nsaid: " << r.err;
  }
}

TEST(Runner, EmptySettingsPathKeepsConsentInMemory) {
  const fs::path dir = fs::temp_directory_path() / ("pw_runner_" + std::to_string(::getpid()));
  fs::remove(dir / "settings.json");
  // The player agrees on the consent panel, which would store the flag in a file.
  RunResult r = Pedalworks("--settings \"\" --autoplay --until-scene 2");
  ASSERT_EQ(r.code, 0) << r.err;
  bool agreed = false;
  for (const json& e : r.trace)
    if (e["ev"] == "scene" && e["index"] == 1) agreed = true;
  EXPECT_TRUE(agreed) << "the main menu came after the consent panel";
  EXPECT_FALSE(fs::exists(dir / "settings.json"));
}

// The paint gun writes its count every frame while it sprays: those lines are for the trace, and
// the terminal shows them only when asked.
TEST(Runner, PerFrameNumbersReachTheTerminalOnlyWithLogDebug) {
  struct Case {
    const char* log;
    bool on_terminal;
  } cases[] = {{"", false}, {"--log info", false}, {"--log debug", true}};
  for (const Case& c : cases) {
    RunResult r = Pedalworks(std::string("--autoplay --scene paint_gun --seconds 40 ") + c.log);
    ASSERT_EQ(r.code, 0) << r.err;
    int debug_lines = 0;
    for (const json& e : r.trace)
      if (e["ev"] == "log" && e["level"] == "debug") ++debug_lines;
    EXPECT_GT(debug_lines, 100) << c.log << ": the trace keeps every line";
    EXPECT_EQ(r.err.find("[debug]") != std::string::npos, c.on_terminal) << c.log;
    EXPECT_LT(r.err.size(), c.on_terminal ? std::string::npos : 4000u) << c.log;
  }
}

}  // namespace
