// The built-in player from a first launch: it accepts the consent panel, waits through the splash,
// taps play and goes on into the factory, delivering and pressing every sheet by input alone.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

// What a run of the player looked like: per scene, the events relative to the scene's start in game
// time; and the ad lines.
struct PlayRun {
  std::vector<std::vector<std::string>> scenes;  // by order of the scene starts
  std::vector<int> indices;
  std::vector<std::string> requests;        // every ad request line
  std::vector<double> full_screen_shows;    // game times of each full-screen ad shown
  int covers = 0;
};

PlayRun PlayThrough(const std::string& ads, const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("pw_autoplay_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path trace = dir / "trace.jsonl";
  std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --autoplay --until-scene 5 --seconds 400" +
                    (ads.empty() ? "" : " --ads " + ads) + " --settings " + (dir / "settings.json").string() +
                    " --trace " + trace.string() + " 2>/dev/null";
  int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  PlayRun run;
  double start = 0;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    json e = json::parse(line);
    const std::string ev = e["ev"];
    const double t = e["t"];
    if (ev == "scene") {
      run.scenes.emplace_back();
      run.indices.push_back(e["index"]);
      start = t;
    } else if (ev == "cover" && e["state"] == "on") {
      ++run.covers;
    } else if (ev == "ad") {
      const std::string what = e["what"];
      if (what.starts_with("request ")) run.requests.push_back(std::string(e["network"]) + " " + what);
      if (what == "show interstitial" || what == "show rewarded" || (e["network"] == "video" && what.starts_with("show ") &&
                                                                     !what.starts_with("show failed")))
        run.full_screen_shows.push_back(t);
    } else if (!run.scenes.empty() && (ev == "sound" || ev == "particles" || ev == "tap" || ev == "hold" || ev == "drag") &&
               !std::string(e["object"]).starts_with("ad_")) {  // the ad's own close is not the game's
      char at[32];
      std::snprintf(at, sizeof at, "%.3f", t - start);
      run.scenes.back().push_back(std::string(at) + " " + ev + " " + std::string(e["object"]) + " " +
                                  (e.contains("state") ? std::string(e["state"]) : std::string("")));
    }
  }
  fs::remove_all(dir);
  return run;
}

TEST(Autoplay, AdsAreChildDirectedPacedAndLeaveEveryStagesTimelineAsItWas) {
  PlayRun with_ads = PlayThrough("", "ads");
  PlayRun without = PlayThrough("fill=0,video=off", "no_ads");
  ASSERT_EQ(with_ads.indices, (std::vector<int>{0, 1, 2, 3, 4}));
  ASSERT_EQ(without.indices, with_ads.indices);
  EXPECT_GE(with_ads.covers, 1) << "an ad showed on the way (the loading screen's interstitial)";
  EXPECT_EQ(without.covers, 0);

  ASSERT_FALSE(with_ads.requests.empty());
  for (const std::string& r : with_ads.requests)
    EXPECT_TRUE(r.ends_with(" flags=child-directed,non-personalised")) << r;
  for (size_t k = 1; k < with_ads.full_screen_shows.size(); ++k)
    EXPECT_GE(with_ads.full_screen_shows[k] - with_ads.full_screen_shows[k - 1], 60 - 1e-3)
        << "two full-screen ads within a minute of play";

  // Under the ad the game stood still: each scene's own timeline is the same, to the millisecond.
  for (size_t k = 0; k < with_ads.scenes.size(); ++k) {
    SCOPED_TRACE("scene " + std::to_string(with_ads.indices[k]));
    EXPECT_EQ(with_ads.scenes[k], without.scenes[k]);
  }
}

}  // namespace
