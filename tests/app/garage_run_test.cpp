// The garage from outside, as the command line gives it: the built-in player's rounds with one
// settings file, then `--scene garage` with the same file, both read from their traces' snapshots:
// the garage shows the bicycles the end screens showed, newest first. A recorded garage run
// replays to the same trace, the kept bicycles included. The child model rides one and goes home.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/compiler.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

int RunGame(const std::string& args) {
  PW_GCC12_STRING_FALSE_POSITIVES_BEGIN
  const std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless " + args + " >/dev/null 2>&1";
  PW_GCC12_STRING_FALSE_POSITIVES_END
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<json> Lines(const fs::path& trace) {
  std::vector<json> out;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

bool Seen(const json& o) {
  const json& s = o["local_scale"];
  if (!o["active_in_hierarchy"].get<bool>() || s[0].get<double>() == 0 || s[1].get<double>() == 0) return false;
  return !o.contains("color") || o["color"][3].get<double>() > 0.05;
}

// The chosen parts seen in a snapshot among objects named `prefix` + part: the bottle (b1..b5),
// the tyres (t1..t55), the painted layer (...car) and the sticker group (s1..s7). A part counts
// when it and every object above it is seen; `root` is the object the bicycle hangs from.
std::set<std::string> ChosenParts(const json& snapshot, const std::string& prefix, const std::string& root) {
  std::map<std::string, json> by_name;
  for (const json& o : snapshot["objects"]) by_name.emplace(o["name"].get<std::string>(), o);
  std::set<std::string> parts;
  for (const auto& [name, o] : by_name) {
    if (!name.starts_with(prefix)) continue;
    const std::string part = name.substr(prefix.size());
    const bool chosen = (part.size() >= 2 && (part[0] == 'b' || part[0] == 't' || part[0] == 's') &&
                         std::isdigit(static_cast<unsigned char>(part[1])) && part.find('_') == std::string::npos) ||
                        part.ends_with("car");
    if (chosen && Seen(o) && Seen(by_name.at(root))) parts.insert(part);
  }
  return parts;
}

TEST(GarageRun, ShowsTheBicyclesTheEndScreensShowedNewestFirst) {
  for (int rounds : {1, 2, 3}) {
    SCOPED_TRACE(std::to_string(rounds) + " rounds");
    testing::OwnTempDir dir("pw-garage-run");
    const fs::path settings = dir.path() / "settings.json", play = dir.path() / "play.jsonl",
                   look = dir.path() / "garage.jsonl";
    ASSERT_EQ(RunGame("--autoplay=" + std::to_string(rounds) + " --seed " + std::to_string(rounds) + " --settings " +
                  settings.string() + " --trace " + play.string()),
              0);
    // The snapshot written as each end screen is left.
    std::vector<std::set<std::string>> ends;
    std::string scene;
    for (const json& e : Lines(play)) {
      if (e["ev"] == "scene") scene = e["name"];
      if (e["ev"] == "snapshot" && scene == "end") ends.push_back(ChosenParts(e, "", "bike"));
    }
    ASSERT_EQ(ends.size(), static_cast<size_t>(rounds));
    ASSERT_EQ(RunGame("--scene garage --seconds 2 --settings " + settings.string() + " --trace " + look.string()), 0);
    json at_exit;  // the last snapshot: at the exit
    for (const json& e : Lines(look))
      if (e["ev"] == "snapshot") at_exit = e;
    ASSERT_TRUE(at_exit.is_object());
    for (int k = 0; k < rounds; ++k) {
      const std::string bike = "bike" + std::to_string(k + 1);
      SCOPED_TRACE(bike);
      const std::set<std::string> parts = ChosenParts(at_exit, bike + "_", bike);
      EXPECT_EQ(parts, ends[rounds - 1 - k]);
      EXPECT_EQ(parts.size(), 5u) << "a bottle, two tyres, a colour and stickers";
    }
    EXPECT_TRUE(ChosenParts(at_exit, "bike" + std::to_string(rounds + 1) + "_", "bike1").empty());
  }
}

TEST(GarageRun, ARecordedGarageRunReplaysWithItsBicycles) {
  testing::OwnTempDir dir("pw-garage-replay");
  const fs::path settings = dir.path() / "settings.json", rec = dir.path() / "run.rec",
                 first = dir.path() / "first.jsonl", again = dir.path() / "again.jsonl";
  std::ofstream(settings) << R"({"PolicyAgreed": 1, "Garage": [[3, 5, 4, 2, 20270103], [1, 2, 7, 0, 20270102]]})";
  ASSERT_EQ(RunGame("--scene garage --autoplay --seconds 6 --settings " + settings.string() + " --record " + rec.string() +
                " --trace " + first.string()),
            0);
  ASSERT_EQ(RunGame("--replay " + rec.string() + " --trace " + again.string()), 0);
  std::ifstream a(first), b(again);
  std::stringstream sa, sb;
  sa << a.rdbuf();
  sb << b.rdbuf();
  EXPECT_NE(sa.str().find("bike2_t11"), std::string::npos) << "the garage's bicycles are in the run";
  EXPECT_NE(sa.str().find("\"bell_s\""), std::string::npos) << "the player rode one";
  EXPECT_TRUE(sa.str() == sb.str()) << "the replay differs from the recorded run";
}

// The random player in a full garage, which it leaves and finds again through the menu's door many
// times: each time the built-in player takes over, it rides and holds the home button until the
// menu opens, however the random finger left things; the run ends by itself.
TEST(GarageRun, TheRandomPlayerAlwaysGetsOutOfTheGarage) {
  testing::OwnTempDir dir("pw-garage-monkey");
  const fs::path settings = dir.path() / "settings.json";
  std::ofstream(settings) << R"({"PolicyAgreed": 1, "Garage": [[1,1,1,1,1],[2,2,2,2,2],[3,3,3,3,3],[4,4,4,4,4],)"
                          << R"([5,5,5,5,5],[1,2,3,4,5],[2,3,4,5,6],[3,4,5,6,7],[4,5,6,7,1],[5,1,7,1,2],[1,3,5,7,3],[2,4,6,1,4]]})";
  EXPECT_EQ(RunGame("--scene garage --monkey=60 --seed 1 --settings " + settings.string()), 0);
}

// The child model in a garage of two bicycles: it reaches for what it sees, taps a bicycle now
// and then, and holds the home button long enough to leave for the menu.
TEST(GarageRun, TheChildRidesABicycleAndHoldsItsWayHome) {
  int rides = 0;
  for (int seed : {1, 2, 3}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing::OwnTempDir dir("pw-garage-child");
    const fs::path settings = dir.path() / "settings.json", trace = dir.path() / "child.jsonl";
    std::ofstream(settings) << R"({"PolicyAgreed": 1, "Garage": [[3, 5, 4, 2, 20270103], [1, 2, 7, 0, 20270102]]})";
    ASSERT_EQ(RunGame("--scene garage --child=" + std::to_string(seed) + " --seconds 60 --settings " +
                      settings.string() + " --trace " + trace.string()),
              0);
    std::vector<std::string> scenes;
    for (const json& e : Lines(trace)) {
      if (e["ev"] == "scene") scenes.push_back(e["name"]);
      if (e["ev"] == "tap" && e["handler"] == "ride" && scenes.size() == 1) ++rides;
    }
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[0], "garage");
    EXPECT_EQ(scenes[1], "main_menu") << "out of the garage by its home button";
  }
  EXPECT_GT(rides, 0) << "no child rode a bicycle";
}

}  // namespace
}  // namespace pw
