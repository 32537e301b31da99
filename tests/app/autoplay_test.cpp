// The built-in player from a first launch: it accepts the consent panel, waits through the splash,
// taps play and goes on into the factory, delivering and pressing every sheet by input alone.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(Autoplay, AFirstLaunchPlaysThroughMetalDeliveryAndCompress) {
  fs::path dir = fs::temp_directory_path() / ("pw_autoplay_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path trace = dir / "trace.jsonl";
  // The screenshots stay in the build tree's test output, for a person to look at.
  fs::path shots = fs::path(PEDALWORKS_TEST_OUTPUT) / "autoplay";
  fs::remove_all(shots);
  std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --autoplay --until-scene 5 --seconds 300" +
                    " --settings " + (dir / "settings.json").string() + " --trace " + trace.string() +
                    " --shots " + shots.string() + " 2>/dev/null";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::vector<int> scenes;
  int picks = 0, stamps = 0, pushes = 0, drops_placed = 0;
  bool accepted = false, quit_early = false, saw_quit = false;
  double end_time = 0;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    json e = json::parse(line);
    std::string ev = e["ev"];
    if (ev == "scene") scenes.push_back(e["index"]);
    if (ev == "tap" && e["handler"] == "OnClickContinueButton") accepted = true;
    if (ev == "tap" && (e["handler"] == "OnClickQuitButton" || e["handler"] == "OnClickPrivayButton")) quit_early = true;
    if (ev == "tap" && e["handler"] == "push") ++pushes;
    if (ev == "sound" && e["state"] == "play" && e["object"] == "pick_s") ++picks;
    if (ev == "sound" && e["state"] == "play" && e["object"] == "stamp_s") ++stamps;
    if (ev == "quit") {
      saw_quit = true;
      end_time = e["t"];
    }
    if (ev == "snapshot" && !scenes.empty() && scenes.back() == 3)
      for (const json& o : e["objects"])
        if (std::string(o["name"]).starts_with("metal") && o["world_position"][0].get<double>() >= 5.9) ++drops_placed;
  }
  EXPECT_TRUE(accepted) << "the player accepts the consent panel";
  EXPECT_FALSE(quit_early) << "and never quits or opens the privacy page";
  EXPECT_EQ(scenes, (std::vector<int>{0, 1, 2, 3, 4})) << "splash, menu, loading, metal delivery, compress";
  EXPECT_EQ(picks, 4) << "every sheet picked up once";
  EXPECT_EQ(drops_placed, 4) << "every sheet delivered and rolled out";
  EXPECT_EQ(pushes, 4);
  EXPECT_EQ(stamps, 4) << "every sheet pressed";
  EXPECT_TRUE(saw_quit);
  EXPECT_LT(end_time, 200) << "the player does not dawdle";

  std::vector<std::string> pictures;
  for (const auto& f : fs::directory_iterator(shots)) pictures.push_back(f.path().filename().string());
  std::sort(pictures.begin(), pictures.end());
  ASSERT_EQ(pictures.size(), 6u) << "one a second after each scene start, and one at exit";
  EXPECT_TRUE(pictures[3].starts_with("003_metal_delivery_")) << pictures[3];
  EXPECT_TRUE(pictures[4].starts_with("004_compress_")) << pictures[4];
}

}  // namespace
