// The built-in player from a first launch: it accepts the consent panel, waits through the splash,
// taps play and goes on into the factory, delivering and pressing every sheet, melting the plates,
// pouring, shaping every bar and freezing the parts, by input alone, up to the load of assembly.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(Autoplay, AFirstLaunchPlaysThroughTheFactoryToAssembly) {
  fs::path dir = fs::temp_directory_path() / ("pw_autoplay_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path trace = dir / "trace.jsonl";
  // The screenshots stay in the build tree's test output, for a person to look at.
  fs::path shots = fs::path(PEDALWORKS_TEST_OUTPUT) / "autoplay";
  fs::remove_all(shots);
  std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --autoplay --until-scene 8 --seconds 400" +
                    " --settings " + (dir / "settings.json").string() + " --trace " + trace.string() +
                    " --shots " + shots.string() + " 2>/dev/null";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::vector<int> scenes;
  int picks = 0, stamps = 0, drops_placed = 0;
  // Per scene index: the taps by handler, the sounds played, and the objects as they stood when the
  // scene was unloaded.
  std::map<int, std::map<std::string, int>> taps, sounds;
  std::map<int, std::map<std::string, json>> last;
  bool accepted = false, quit_early = false, saw_quit = false;
  double end_time = 0;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    json e = json::parse(line);
    std::string ev = e["ev"];
    if (ev == "scene") scenes.push_back(e["index"]);
    if (ev == "tap" && e["handler"] == "OnClickContinueButton") accepted = true;
    if (ev == "tap" && (e["handler"] == "OnClickQuitButton" || e["handler"] == "OnClickPrivayButton")) quit_early = true;
    const int scene = scenes.empty() ? -1 : scenes.back();
    if (ev == "tap") ++taps[scene][e["handler"]];
    if (ev == "sound" && e["state"] == "play") ++sounds[scene][e["object"]];
    if (ev == "snapshot")
      for (const json& o : e["objects"]) last[scene][o["name"]] = o;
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
  EXPECT_EQ(scenes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}))
      << "splash, menu, loading, metal delivery, compress, melting, shaping, freezing";
  EXPECT_EQ(picks, 4) << "every sheet picked up once";
  EXPECT_EQ(drops_placed, 4) << "every sheet delivered and rolled out";
  EXPECT_EQ(taps[4]["push"], 4);
  EXPECT_EQ(stamps, 4) << "every sheet pressed";

  // Melting: four melts, one pour; every plate went into the furnace and the ladle tipped.
  EXPECT_EQ(taps[5]["push"], 4);
  EXPECT_EQ(sounds[5]["ok_s"], 4) << "every plate melted";
  EXPECT_EQ(taps[5]["wheel"], 1);
  for (const char* plate : {"m3", "m4", "m5", "m6"})
    EXPECT_NEAR(last[5][plate]["local_position"][0].get<double>(), 2.27, 1e-3) << plate;
  EXPECT_NEAR(last[5]["p22"]["local_euler"][2].get<double>(), 200, 0.1) << "the ladle tipped";
  // Shaping: five turns of the wheel, five marks up, every bar out.
  EXPECT_EQ(taps[6]["wheel"], 5);
  EXPECT_EQ(sounds[6]["pop_s"], 5);
  for (const char* mark : {"fill1", "fill2", "fill3", "fill4", "fill5"})
    EXPECT_NEAR(last[6][mark]["local_scale"][0].get<double>(), 1, 1e-4) << mark;
  for (const char* bar : {"b1", "b2", "b3", "b4", "b5"})
    EXPECT_NEAR(last[6][bar]["local_position"][0].get<double>(), 7, 1e-3) << bar;
  // Freezing: one tap, and the freezer frosted over.
  EXPECT_EQ(taps[7]["push"], 1);
  EXPECT_NEAR(last[7]["box_freeze"]["color"][3].get<double>(), 1, 1e-4);
  EXPECT_NEAR(last[7]["freeze_layer"]["color"][3].get<double>(), 1, 1e-4);

  EXPECT_TRUE(saw_quit);
  EXPECT_LT(end_time, 300) << "the player does not dawdle";

  std::vector<std::string> pictures;
  for (const auto& f : fs::directory_iterator(shots)) pictures.push_back(f.path().filename().string());
  std::sort(pictures.begin(), pictures.end());
  ASSERT_EQ(pictures.size(), 9u) << "one a second after each scene start, and one at exit";
  EXPECT_TRUE(pictures[3].starts_with("003_metal_delivery_")) << pictures[3];
  EXPECT_TRUE(pictures[4].starts_with("004_compress_")) << pictures[4];
  EXPECT_TRUE(pictures[5].starts_with("005_melting_")) << pictures[5];
  EXPECT_TRUE(pictures[6].starts_with("006_shaping_")) << pictures[6];
  EXPECT_TRUE(pictures[7].starts_with("007_freezing_")) << pictures[7];
}

}  // namespace
