// The built-in player from the load of assembly to the load of painting: 15 taps build the
// bicycle with a tyre and a bottle picked by the seed, and three drags repair it, one of them
// let go short of the work area first.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct PlayResult {
  int exit_code = -1;
  std::vector<json> events;
};

PlayResult Play(const fs::path& dir, int seed, const fs::path& shots) {
  fs::path trace = dir / ("trace_" + std::to_string(seed) + ".jsonl");
  std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --autoplay --scene 8 --until-scene 10 --seconds 200" +
                    " --seed " + std::to_string(seed) + " --settings " + (dir / "settings.json").string() +
                    " --trace " + trace.string() + " --shots " + shots.string() + " 2>/dev/null";
  PlayResult run;
  int status = std::system(cmd.c_str());
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) run.events.push_back(json::parse(line));
  return run;
}

TEST(AutoplayAssembly, BuildsTheChosenBicycleAndRepairsItUpToPainting) {
  fs::path dir = fs::temp_directory_path() / ("pw_autoplay_assembly_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::set<std::string> tyres_seen;
  for (int seed : {1, 2, 3}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The screenshots of the first seed stay in the build tree's test output, for a person to see.
    fs::path shots = seed == 1 ? fs::path(PEDALWORKS_TEST_OUTPUT) / "autoplay_assembly" : dir / "shots";
    fs::remove_all(shots);
    PlayResult run = Play(dir, seed, shots);
    EXPECT_EQ(run.exit_code, 0);

    std::vector<std::string> scenes;
    std::vector<std::string> taps;
    std::map<std::string, std::vector<std::string>> drags;  // tool: down/up/arrive in order
    std::string tyre, bottle;
    json repairing_snapshot;
    double scene9 = 0, scene10_request = 0;
    for (const json& e : run.events) {
      const std::string ev = e["ev"];
      if (ev == "scene") {
        scenes.push_back(e["name"]);
        if (e["name"] == "repairing") scene9 = e["t"];
      }
      if (ev == "tap") {
        taps.push_back(e["handler"]);
        std::string h = e["handler"];
        if (h.starts_with("tyr")) tyre = h;
        if (h.ends_with("_b")) bottle = h;
      }
      if (ev == "drag") drags[e["object"]].push_back(e["state"]);
      if (ev == "snapshot" && scenes.size() == 2) repairing_snapshot = e;
      if (ev == "quit") scene10_request = e["t"];
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"assembly", "repairing"}));
    ASSERT_EQ(taps.size(), 15u) << "seven parts, next, five parts, a tyre, a bottle";
    EXPECT_EQ(std::vector<std::string>(taps.begin(), taps.begin() + 13),
              (std::vector<std::string>{"btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "btn7", "next_btn", "btn9",
                                        "btn10", "btn12", "btn8", "btn13"}));
    EXPECT_TRUE(taps[13].starts_with("tyr")) << taps[13];
    EXPECT_TRUE(taps[14].ends_with("_b")) << taps[14];
    tyres_seen.insert(tyre);

    int arrivals = 0, short_drops = 0;
    for (const char* tool : {"drill", "welder", "hammer"}) {
      const auto& d = drags[tool];
      arrivals += static_cast<int>(std::count(d.begin(), d.end(), "arrive"));
      short_drops += static_cast<int>(std::count(d.begin(), d.end(), "up"));
      ASSERT_FALSE(d.empty()) << tool;
      EXPECT_EQ(d.back(), "arrive") << tool;
    }
    EXPECT_EQ(arrivals, 3);
    EXPECT_EQ(short_drops, 1) << "one tool let go short of the work area, once";

    // Repairing's last picture of itself shows exactly the chosen tyre pair and bottle.
    static const std::map<std::string, std::string> kBottleObject = {
        {"red_b", "b1"}, {"white_b", "b2"}, {"green_b", "b3"}, {"blue_b", "b4"}, {"yellow_b", "b5"}};
    const std::string k = tyre.substr(3);
    std::set<std::string> expected{"t" + k, "t" + k + k, kBottleObject.at(bottle)};
    std::set<std::string> shown;
    ASSERT_FALSE(repairing_snapshot.is_null());
    for (const json& o : repairing_snapshot["objects"]) {
      std::string name = o["name"];
      bool part = (name.size() == 2 || (name.size() == 3 && name[1] == name[2])) && (name[0] == 't' || name[0] == 'b') &&
                  std::isdigit(static_cast<unsigned char>(name[1]));
      if (part && o["local_scale"][0].get<double>() > 0) shown.insert(name);
    }
    EXPECT_EQ(shown, expected);
    RecordProperty("assembly_seconds_seed" + std::to_string(seed), std::to_string(scene9));
    RecordProperty("repairing_seconds_seed" + std::to_string(seed), std::to_string(scene10_request - scene9));
    EXPECT_LT(scene10_request, 80) << "the player does not dawdle";

    std::vector<std::string> pictures;
    for (const auto& f : fs::directory_iterator(shots)) pictures.push_back(f.path().filename().string());
    std::sort(pictures.begin(), pictures.end());
    ASSERT_EQ(pictures.size(), 3u) << "a second after each scene start, and at exit";
    EXPECT_TRUE(pictures[1].starts_with("001_repairing_")) << pictures[1];
  }
  EXPECT_GE(tyres_seen.size(), 2u) << "the seed picks the tyre";
  fs::remove_all(dir);
}

}  // namespace
