// The built-in player in the last rooms of the factory, run as the real program: from painting to
// the end screen and on into the paint gun workshop, and in the workshop alone. The checks read
// the trace the run writes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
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

constexpr std::array<const char*, 7> kColours{"white", "brown", "yellow", "blue", "green", "purple", "skyblue"};

struct Played {
  int exit_code = -1;
  std::vector<json> events;
};

// Runs the game headless with its own settings file and trace in a fresh directory.
Played Play(const std::string& args, const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("pw_autoplay_painting_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path shots = fs::path(PEDALWORKS_TEST_OUTPUT) / ("autoplay_" + name);
  fs::remove_all(shots);
  std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --autoplay " + args + " --seconds 400 --settings " +
                    (dir / "settings.json").string() + " --trace " + (dir / "trace.jsonl").string() + " --shots " +
                    shots.string() + " 2>/dev/null";
  Played run;
  int status = std::system(cmd.c_str());
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  std::ifstream in(dir / "trace.jsonl");
  for (std::string line; std::getline(in, line);) run.events.push_back(json::parse(line));
  fs::remove_all(dir);
  return run;
}

// The objects of the last snapshot taken while the named scene was the loaded one.
std::vector<json> SnapshotOf(const Played& run, const std::string& scene) {
  std::string current;
  std::vector<json> objects;
  for (const json& e : run.events) {
    if (e["ev"] == "scene") current = e["name"];
    if (e["ev"] == "snapshot" && current == scene) objects = e["objects"].get<std::vector<json>>();
  }
  return objects;
}
const json* Find(const std::vector<json>& objects, const std::string& name) {
  for (const json& o : objects)
    if (o["name"] == name) return &o;
  return nullptr;
}

TEST(AutoplayPainting, PaintsAColourByTheSeedAndTheEndScreenShowsIt) {
  std::set<std::string> picked;
  for (int seed : {1, 2, 3, 4}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Played run = Play("--scene 10 --seed " + std::to_string(seed), "painting_" + std::to_string(seed));
    EXPECT_EQ(run.exit_code, 0);
    std::vector<std::string> scenes;
    std::string colour;
    int colour_taps = 0, style_taps = 0, presses = 0, releases = 0, gun_colours = 0, done = 0;
    double painting_start = -1, end_start = -1;
    bool quit = false;
    for (const json& e : run.events) {
      const std::string ev = e["ev"];
      if (ev == "scene") {
        scenes.push_back(e["name"]);
        if (e["name"] == "painting") painting_start = e["t"];
        if (e["name"] == "end") end_start = e["t"];
      }
      if (ev == "tap" && scenes.back() == "painting") {
        const std::string h = e["handler"];
        if (std::find(kColours.begin(), kColours.end(), h) != kColours.end()) ++colour_taps, colour = h;
        if (h.size() == 2 && h[0] == 's') ++style_taps;
      }
      if (ev == "tap" && scenes.back() == "paint_gun") ++gun_colours;
      if (ev == "hold" && e["object"] == "painter") ++(e["state"] == "down" ? presses : releases);
      if (ev == "sound" && e["object"] == "done" && e["state"] == "play") ++done;
      if (ev == "quit") quit = true;
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"painting", "end", "paint_gun"}));
    EXPECT_EQ(colour_taps, 1);
    EXPECT_EQ(style_taps, 1);
    EXPECT_EQ(presses, 2) << "the painter is let go once half-way and pressed again";
    EXPECT_EQ(releases, 1) << "the second press ends with the colour, the painter going away under the finger";
    EXPECT_EQ(gun_colours, 2) << "two colours with the gun";
    EXPECT_EQ(done, 2) << "each celebrated";
    EXPECT_TRUE(quit);
    picked.insert(colour);

    // The end screen's bicycle wears the colour painted, and only that one.
    std::vector<json> end = SnapshotOf(run, "end");
    ASSERT_FALSE(end.empty());
    for (const char* c : kColours) {
      const json* layer = Find(end, std::string(c) + "car");
      ASSERT_NE(layer, nullptr) << c;
      EXPECT_EQ((*layer)["color"][3].get<double>(), c == colour ? 1.0 : 0.0) << c;
    }
    ASSERT_GT(end_start, painting_start);
    ::testing::Test::RecordProperty("painting_seconds_seed_" + std::to_string(seed),
                                    std::to_string(end_start - painting_start));
  }
  EXPECT_GT(picked.size(), 1u) << "the seed picks the colour";
}

TEST(AutoplayPainting, PaintsTwoColoursInTheWorkshopAndGoesHome) {
  Played run = Play("--scene paint_gun --until-scene 1", "paint_gun");
  EXPECT_EQ(run.exit_code, 0);
  std::vector<std::string> colours;
  int done = 0, drags = 0, home = 0;
  for (const json& e : run.events) {
    const std::string ev = e["ev"];
    if (ev == "tap") colours.push_back(e["object"]);
    if (ev == "drag" && e["object"] == "gun" && e["state"] == "down") ++drags;
    if (ev == "drag" && e["object"] == "home_hold" && e["state"] == "down") ++home;
    if (ev == "sound" && e["object"] == "done" && e["state"] == "play") ++done;
  }
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_NE(colours[0], colours[1]);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(drags, 4) << "each colour: held, let go half-way, held again";
  EXPECT_EQ(home, 1) << "one hold of the home button, long enough to leave";

  // The second colour is the bicycle's colour now, on top of the first.
  const std::map<std::string, std::string> layer_of{{"yellow", "yellowcar"},   {"green", "greencar"},
                                                    {"brown", "browncar"},     {"skyblue", "skybluecar"},
                                                    {"purple", "purplecar"},   {"blue", "bluecar"}};
  std::vector<json> last = SnapshotOf(run, "paint_gun");
  const json* top = Find(last, layer_of.at(colours[1]));
  const json* under = Find(last, layer_of.at(colours[0]));
  ASSERT_NE(top, nullptr);
  ASSERT_NE(under, nullptr);
  EXPECT_EQ((*top)["tag"], "currentcar");
  EXPECT_EQ((*top)["sorting_order"], 20);
  EXPECT_EQ((*top)["color"][3].get<double>(), 1.0);
  EXPECT_EQ((*under)["sorting_order"], 4);
  EXPECT_NEAR((*under)["color"][3].get<double>(), 0.0, 1e-6) << "faded out under the new colour";
}

constexpr int kBoundSeconds = 400;  // per playthrough; a full round takes about 250 s

// The player finishes whatever the seed: a sample of seeds and round counts, among them runs whose
// first colour in the workshop is the one the bicycle already has (that button takes no taps
// there). Each run quits by itself with exit code 0 well within a bound of game time;
// scripts/autoplay-sweep.sh plays the full sweep.
TEST(AutoplayPainting, EverySeedQuitsByItselfWithinItsBound) {
  struct Case {
    int rounds, seed;
  } cases[] = {
      {1, 1}, {1, 5}, {1, 16}, {1, 30}, {2, 3}, {2, 14}, {2, 34}, {3, 2}, {3, 11},
  };
  fs::path dir = fs::temp_directory_path() / ("pw_autoplay_seeds_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const Case& c : cases) {
    const std::string what = "--autoplay=" + std::to_string(c.rounds) + " --seed " + std::to_string(c.seed);
    fs::path trace = dir / "trace.jsonl";
    fs::remove(trace);
    const int bound = kBoundSeconds * c.rounds;
    std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --settings \"\" " + what + " --seconds " +
                      std::to_string(bound) + " --trace " + trace.string() + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << what;
    EXPECT_EQ(WEXITSTATUS(status), 0) << what;

    json last;
    std::string scene;
    std::vector<std::string> gun_taps;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      last = json::parse(line);
      if (last["ev"] == "scene") {
        scene = last["name"];
        gun_taps.clear();
      }
      if (last["ev"] == "tap" && scene == "paint_gun") gun_taps.push_back(last["object"]);
    }
    ASSERT_EQ(last["ev"], "quit") << what;
    // A run cut by --seconds ends on its bound's frame; the player quits well before it.
    EXPECT_LT(last["frame"].get<int64_t>(), int64_t{bound} * 60) << what << ": the player did not finish";
    EXPECT_EQ(scene, "paint_gun") << what << ": the last round ends in the workshop";
    ASSERT_EQ(gun_taps.size(), 2u) << what << ": one tap for each of two colours";
    EXPECT_NE(gun_taps[0], gun_taps[1]) << what;
  }
  fs::remove_all(dir);
}

}  // namespace
