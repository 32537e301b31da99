// The child player: from a first launch to the end screen, slow and rough as a small child, and
// every stage of the factory must still be within reach: within two and a half times the built-in
// player's time as the median over the seeds, and four times in every seed. Its touches in vain are
// in the trace as misses.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/factory_flow.h"
#include "platform/compiler.h"
#include "support/temp_dir.h"

namespace child_test {

namespace fs = std::filesystem;
using nlohmann::json;

struct GameRun {
  int code = -1;
  std::map<std::string, double> seconds;  // scene name -> time from its start to the next scene's
  std::string last;                       // the last scene it was in
  std::string trace;
  double quit_at = -1;
};

class ChildPlayer : public ::testing::Test {
 protected:
  // One headless run in the test's own folder, settings in memory.
  GameRun Run(const std::string& args, const std::string& tag) {
    fs::path trace = dir_ / (tag + ".jsonl");
    PW_GCC12_STRING_FALSE_POSITIVES_BEGIN
    std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --settings \"\" --trace " + trace.string() +
                      " " + args + " >/dev/null 2>&1";
    PW_GCC12_STRING_FALSE_POSITIVES_END
    int status = std::system(cmd.c_str());
    GameRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(trace);
    std::stringstream all;
    std::string scene;
    double start = 0;
    for (std::string line; std::getline(in, line);) {
      all << line << '\n';
      json e = json::parse(line);
      const std::string ev = e["ev"];
      if (ev != "scene" && ev != "quit") continue;
      const double t = e["t"];
      if (ev == "quit") run.quit_at = t;
      if (!scene.empty()) run.seconds[scene] = t - start;
      scene = ev == "scene" ? e["name"].get<std::string>() : "";
      if (ev == "scene") run.last = scene;
      start = t;
    }
    run.trace = all.str();
    return run;
  }

  pw::testing::OwnTempDir own_{"pw-child"};
  const fs::path& dir_ = own_.path();
};

// Twenty first launches of the child model, from the splash to the end screen
// (scripts/child-play.sh plays forty and prints the table).
TEST_F(ChildPlayer, ReachesTheEndScreenWithEveryStageWithinItsBounds) {
  GameRun autoplay = Run("--autoplay --seed 1 --until-scene 11", "autoplay");
  ASSERT_EQ(autoplay.code, 0);
  // The measure the child's help is held to: twenty children, each stage within four times the
  // built-in player's time for every one of them and within two and a half times it for the
  // middle one.
  const pw::kit::FactoryFlow flow;
  std::map<std::string, std::vector<double>> times;
  for (int seed = 1; seed <= 20; ++seed) {
    GameRun child = Run("--child=" + std::to_string(seed), "child" + std::to_string(seed));
    ASSERT_EQ(child.code, 0) << "seed " << seed << " did not reach the end screen";
    ASSERT_TRUE(flow.EndsRound(child.last)) << "seed " << seed << " ended in " << child.last;
    EXPECT_NE(child.trace.find("child: stage 10 painting"), std::string::npos) << "each stage's time is logged";
    for (const pw::kit::FlowScene& s : flow.Scenes()) {
      if (!flow.IsStage(s.name)) continue;
      const std::string& stage = s.name;
      ASSERT_TRUE(child.seconds.contains(stage)) << "seed " << seed << " skipped stage " << stage;
      times[stage].push_back(child.seconds[stage]);
      EXPECT_LE(child.seconds[stage], 4 * autoplay.seconds[stage])
          << stage << " took " << child.seconds[stage] << " s with seed " << seed << " against "
          << autoplay.seconds[stage] << " s";
    }
  }
  for (auto& [stage, t] : times) {
    std::sort(t.begin(), t.end());
    const double median = t[t.size() / 2];
    EXPECT_LE(median, 2.5 * autoplay.seconds[stage])
        << stage << ": median " << median << " s against " << autoplay.seconds[stage] << " s";
  }
}

// The crane on its own, from a first launch up to the press: ten children, each within four times
// the built-in player's time there and the middle one within two and a half times it.
TEST_F(ChildPlayer, MetalDeliveryIsWithinTheChildsBound) {
  const std::string stage = "metal_delivery", until = " --until-scene 4";
  GameRun autoplay = Run("--autoplay --seed 1" + until, "autoplay");
  ASSERT_EQ(autoplay.code, 0);
  ASSERT_GT(autoplay.seconds[stage], 30);
  std::vector<double> times;
  for (int seed = 1; seed <= 10; ++seed) {
    GameRun child = Run("--child=" + std::to_string(seed) + until, "child" + std::to_string(seed));
    ASSERT_EQ(child.code, 0) << "seed " << seed;
    ASSERT_TRUE(child.seconds.contains(stage)) << "seed " << seed << " ended in " << child.last;
    times.push_back(child.seconds[stage]);
    EXPECT_LE(times.back(), 4 * autoplay.seconds[stage]) << "seed " << seed << " took " << times.back() << " s";
  }
  std::sort(times.begin(), times.end());
  const double median = (times[4] + times[5]) / 2;
  EXPECT_LE(median, 2.5 * autoplay.seconds[stage]) << "median " << median << " s against " << autoplay.seconds[stage] << " s";
}

TEST_F(ChildPlayer, SameSeedPlaysTheSameAndAnotherSeedOtherwise) {
  const std::string args = "--seconds 90 --child=";
  GameRun a = Run(args + "7", "a"), b = Run(args + "7", "b"), c = Run(args + "8", "c");
  ASSERT_EQ(a.code, 0);
  EXPECT_TRUE(a.trace == b.trace);
  EXPECT_FALSE(a.trace == c.trace);
}

// A quarter of the child's touches land beside what it aims at, and one in five anywhere: a good
// share of them start nothing, and each of those is a miss where it went down.
TEST_F(ChildPlayer, ItsTouchesInVainAreMisses) {
  GameRun run = Run("--seconds 120 --child=3 --record " + (dir_ / "run.rec").string(), "misses");
  ASSERT_EQ(run.code, 0);
  std::ifstream rec(dir_ / "run.rec");
  int touches = 0, misses = 0;
  for (std::string line; std::getline(rec, line);) touches += line.find("\"phase\":\"down\"") != std::string::npos;
  std::istringstream trace(run.trace);
  for (std::string line; std::getline(trace, line);) {
    if (line.find("\"ev\":\"miss\"") == std::string::npos) continue;
    ++misses;
    const json at = json::parse(line)["at"];
    ASSERT_EQ(at.size(), 2u) << line;
    EXPECT_LE(std::abs(at[0].get<double>()), 6.0) << "on the glass: " << line;
  }
  ASSERT_GT(touches, 20);
  EXPECT_GE(misses * 6, touches) << misses << " misses of " << touches << " touches";
  EXPECT_LE(misses * 3, touches * 2) << misses << " misses of " << touches << " touches";
}

TEST_F(ChildPlayer, ASceneThatNeverMovesOnEndsTheRunWithThree) {
  // A scene with one button that leads nowhere: the child taps it and waits in vain.
  fs::path scene = dir_ / "still.json";
  std::ofstream(scene) << R"({ "name": "still", "objects": [
    { "name": "button", "sprite": { "image": "md_next", "size": [1.2, 1.2] },
      "components": [ { "class": "BoxShape2D", "size": [1.2, 1.2] } ] } ] })";
  GameRun run = Run("--child --scene " + scene.string(), "still");
  EXPECT_EQ(run.code, 3);
  EXPECT_NE(run.trace.find("the child is stuck"), std::string::npos);
  EXPECT_GE(run.quit_at, 600);
  EXPECT_LT(run.quit_at, 601);
}

TEST_F(ChildPlayer, CommandLineRefusals) {
  for (const char* args : {"--child=x", "--child=-1", "--child --autoplay", "--child --monkey"})
    EXPECT_EQ(Run(args, "refused").code, 2) << args;
}

}  // namespace child_test
