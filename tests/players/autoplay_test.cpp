// The built-in player from a first launch, twice round the whole game: it accepts the consent
// panel, waits through the splash, taps play and works every machine of the factory by input
// alone (delivering and pressing every sheet, melting the plates and pouring, shaping every bar,
// freezing the parts, building the bicycle with a tyre and a bottle, mending it with the three
// tools, painting it), looks at its bicycle on the end screen, taps replay and plays again; after
// the second round it paints in the workshop and quits.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "adnet/ad_options.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One stay in a scene, from its start to the next scene's: what was tapped and heard there, and
// the objects as they stood when it was unloaded.
struct Visit {
  int index = -1;
  std::string name;
  std::map<std::string, int> taps, sounds, arrivals;
  std::map<std::string, json> last;
};

double X(const json& o, const char* field) { return o[field][0].get<double>(); }

TEST(Autoplay, AFirstLaunchPlaysTheWholeGameTwiceAndEndsInTheWorkshop) {
  fs::path dir = fs::temp_directory_path() / ("pw_autoplay_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path trace = dir / "trace.jsonl";
  // The screenshots stay in the build tree's test output, for a person to look at.
  fs::path shots = fs::path(PEDALWORKS_TEST_OUTPUT) / "autoplay";
  fs::remove_all(shots);
  std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --autoplay=2 --seconds 1200" + " --settings " +
                    (dir / "settings.json").string() + " --trace " + trace.string() + " --shots " + shots.string() +
                    " 2>/dev/null";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::vector<Visit> visits;
  int picks = 0, stamps = 0, drops_placed = 0;
  bool accepted = false, quit_early = false, saw_quit = false;
  double end_time = 0;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    json e = json::parse(line);
    std::string ev = e["ev"];
    if (ev == "scene") {
      visits.emplace_back();
      visits.back().index = e["index"];
      visits.back().name = e["name"];
    }
    if (ev == "tap" && e["handler"] == "OnClickAcceptButton") accepted = true;
    if (ev == "tap" && (e["handler"] == "OnClickQuitButton" || e["handler"] == "OnClickPrivayButton")) quit_early = true;
    if (visits.empty()) continue;
    Visit& v = visits.back();
    if (ev == "tap") ++v.taps[e["handler"]];
    if (ev == "sound" && e["state"] == "play") ++v.sounds[e["object"]];
    if (ev == "drag" && e["state"] == "arrive") ++v.arrivals[e["object"]];
    if (ev == "snapshot")
      for (const json& o : e["objects"]) v.last[o["name"]] = o;
    if (ev == "sound" && e["state"] == "play" && e["object"] == "pick_s" && v.name == "metal_delivery") ++picks;
    if (ev == "sound" && e["state"] == "play" && e["object"] == "stamp_s") ++stamps;
    if (ev == "snapshot" && v.name == "metal_delivery")
      for (const json& o : e["objects"])
        if (std::string(o["name"]).starts_with("metal") && X(o, "world_position") >= 5.9) ++drops_placed;
    if (ev == "quit") {
      saw_quit = true;
      end_time = e["t"];
    }
  }
  EXPECT_TRUE(accepted) << "the player accepts the consent panel";
  EXPECT_FALSE(quit_early) << "and never quits or opens the privacy page";

  // The splash and the menu once; every scene from loading to the end screen twice; then the
  // workshop, which has no index of its own.
  std::vector<int> scenes;
  for (const Visit& v : visits) scenes.push_back(v.index);
  const std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1};
  ASSERT_EQ(scenes, expected);
  EXPECT_EQ(visits.back().name, "paint_gun");

  EXPECT_EQ(picks, 8) << "every sheet picked up once in each round";
  EXPECT_EQ(drops_placed, 8) << "every sheet delivered and rolled out";
  EXPECT_EQ(stamps, 8) << "every sheet pressed";

  const std::vector<std::string> kTyres{"tyr1", "tyr2", "tyr3", "tyr4", "tyr5"};
  const std::vector<std::string> kBottles{"red_b", "white_b", "green_b", "blue_b", "yellow_b"};
  const std::vector<std::string> kColours{"white", "brown", "yellow", "blue", "green", "purple", "skyblue"};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    // Round one starts after the menu, round two at the replayed loading screen.
    const size_t first = round == 0 ? 2 : 12;
    auto stage = [&](int index) -> Visit& { return visits[first + index - 2]; };

    EXPECT_EQ(stage(4).taps["push"], 4);
    // Melting: four melts, one pour; every plate went into the furnace and the ladle tipped.
    Visit& melting = stage(5);
    EXPECT_EQ(melting.taps["push"], 4);
    EXPECT_EQ(melting.sounds["ok_s"], 4) << "every plate melted";
    EXPECT_EQ(melting.taps["wheel"], 1);
    for (const char* plate : {"m3", "m4", "m5", "m6"})
      EXPECT_NEAR(X(melting.last[plate], "local_position"), 2.27, 1e-3) << plate;
    EXPECT_NEAR(melting.last["p22"]["local_euler"][2].get<double>(), 200, 0.1) << "the ladle tipped";
    // Shaping: five turns of the wheel, five marks up, every bar out.
    Visit& shaping = stage(6);
    EXPECT_EQ(shaping.taps["wheel"], 5);
    EXPECT_EQ(shaping.sounds["pop_s"], 5);
    for (const char* mark : {"fill1", "fill2", "fill3", "fill4", "fill5"})
      EXPECT_NEAR(X(shaping.last[mark], "local_scale"), 1, 1e-4) << mark;
    for (const char* bar : {"b1", "b2", "b3", "b4", "b5"}) EXPECT_NEAR(X(shaping.last[bar], "local_position"), 7, 1e-3) << bar;
    // Freezing: one tap, and the freezer frosted over.
    Visit& freezing = stage(7);
    EXPECT_EQ(freezing.taps["push"], 1);
    EXPECT_NEAR(freezing.last["box_freeze"]["color"][3].get<double>(), 1, 1e-4);
    EXPECT_NEAR(freezing.last["freeze_layer"]["color"][3].get<double>(), 1, 1e-4);

    // Assembly: fifteen taps, one tyre and one bottle among them.
    Visit& assembly = stage(8);
    int taps = 0, tyre = 0, bottle = 0;
    for (const auto& [handler, n] : assembly.taps) {
      taps += n;
      for (size_t k = 0; k < kTyres.size(); ++k)
        if (handler == kTyres[k]) tyre = static_cast<int>(k) + 1;
      for (size_t k = 0; k < kBottles.size(); ++k)
        if (handler == kBottles[k]) bottle = static_cast<int>(k) + 1;
    }
    EXPECT_EQ(taps, 15);
    ASSERT_GT(tyre, 0) << "a tyre was chosen";
    ASSERT_GT(bottle, 0) << "a bottle was chosen";
    // Repairing: the drill, the welder and the hammer each arrived once.
    Visit& repairing = stage(9);
    int arrivals = 0;
    for (const auto& [tool, n] : repairing.arrivals) {
      EXPECT_EQ(n, 1) << tool;
      arrivals += n;
    }
    EXPECT_EQ(arrivals, 3);
    // Painting: one colour and one style.
    Visit& painting = stage(10);
    std::string colour;
    int styles = 0, style = 0;
    for (const auto& [handler, n] : painting.taps) {
      if (std::find(kColours.begin(), kColours.end(), handler) != kColours.end()) colour = handler;
      if (handler.size() == 2 && handler[0] == 's') styles += n, style = handler[1] - '0';
    }
    ASSERT_FALSE(colour.empty()) << "a colour was chosen";
    EXPECT_EQ(styles, 1);

    // Repairing, painting and the end screen show the tyres and bottle of this round's assembly,
    // the end screen the colour painted and the stickers chosen: exactly those; so does the
    // workshop after the last round.
    const std::string t = std::to_string(tyre);
    std::vector<Visit*> showing{&stage(9), &stage(10), &stage(11)};
    if (round == 1) showing.push_back(&visits.back());
    for (Visit* shown : showing) {
      Visit& v = *shown;
      SCOPED_TRACE("scene " + v.name);
      for (int k = 1; k <= 5; ++k) {
        const std::string d = std::to_string(k);
        EXPECT_EQ(X(v.last["t" + d], "local_scale") > 0, k == tyre) << "t" << d;
        EXPECT_EQ(X(v.last["t" + d + d], "local_scale") > 0, k == tyre) << "t" << d << d;
        EXPECT_EQ(X(v.last["b" + d], "local_scale") > 0, k == bottle) << "b" << d;
      }
    }
    for (const std::string& c : kColours)
      EXPECT_EQ(stage(11).last[c + "car"]["color"][3].get<double>(), c == colour ? 1.0 : 0.0) << c;
    for (int k = 1; k <= 7; ++k) {
      const std::string group = "s" + std::to_string(k);
      EXPECT_EQ(X(stage(11).last[group], "local_scale") > 0, k == style) << "end screen " << group;
      if (round == 1) {
        EXPECT_EQ(X(visits.back().last[group], "local_scale") > 0, k == style) << "workshop " << group;
      }
    }
    EXPECT_EQ(stage(11).taps["replay"], round == 0 ? 1 : 0);
  }

  EXPECT_TRUE(saw_quit);
  EXPECT_LT(end_time, 900) << "the player does not dawdle";

  std::vector<std::string> pictures;
  for (const auto& f : fs::directory_iterator(shots)) pictures.push_back(f.path().filename().string());
  std::sort(pictures.begin(), pictures.end());
  ASSERT_EQ(pictures.size(), visits.size() + 1) << "one a second after each scene start, and one at exit";
  for (size_t k = 0; k < visits.size(); ++k) {
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "%03zu_", k);
    EXPECT_TRUE(pictures[k].starts_with(prefix + visits[k].name + "_")) << pictures[k];
  }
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
  // first=off: the loading screen's interstitial shows, before the first machine.
  PlayRun with_ads = PlayThrough("first=off", "ads");
  PlayRun without = PlayThrough("fill=0,video=off", "no_ads");
  ASSERT_EQ(with_ads.indices, (std::vector<int>{0, 1, 2, 3, 4}));
  ASSERT_EQ(without.indices, with_ads.indices);
  EXPECT_GE(with_ads.covers, 1) << "an ad showed on the way (the loading screen's interstitial)";
  EXPECT_EQ(without.covers, 0);

  ASSERT_FALSE(with_ads.requests.empty());
  for (const std::string& r : with_ads.requests)
    EXPECT_TRUE(r.ends_with(" flags=child-directed,non-personalised")) << r;
  for (size_t k = 1; k < with_ads.full_screen_shows.size(); ++k)
    EXPECT_GE(with_ads.full_screen_shows[k] - with_ads.full_screen_shows[k - 1], pw::AdNetworkOptions{}.cap - 1e-3)
        << "two full-screen ads within the cap";

  // Under the ad the game stood still: each scene's own timeline is the same, to the millisecond.
  for (size_t k = 0; k < with_ads.scenes.size(); ++k) {
    SCOPED_TRACE("scene " + std::to_string(with_ads.indices[k]));
    EXPECT_EQ(with_ads.scenes[k], without.scenes[k]);
  }
}

// Two rounds with every ad filling at once: the child plays the first machine without an ad, sees
// at most one full-screen ad per three minutes of play, and each opens as a scene starts.
TEST(Autoplay, TwoRoundsWithEveryAdFillingShowFewAdsAndOnlyAsAScenesStarts) {
  fs::path dir = fs::temp_directory_path() / ("pw_autoplay_paced_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path trace = dir / "trace.jsonl";
  const std::string cmd = std::string(PEDALWORKS_BINARY) +
                          " --headless --autoplay=2 --ads fill=1,latency=0 --settings \"\" --trace " +
                          trace.string() + " 2>/dev/null";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;

  int64_t scene_frame = -1;
  std::string scene;
  int compress_loads = 0;
  std::vector<double> shows;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    json e = json::parse(line);
    if (e["ev"] == "scene") {
      scene = e["name"];
      scene_frame = e["frame"];
      if (scene == "compress") ++compress_loads;
    } else if (e["ev"] == "cover" && e["state"] == "on") {
      SCOPED_TRACE(line);
      shows.push_back(e["t"]);
      EXPECT_GE(compress_loads, 1) << "a full-screen ad before the end of metal delivery";
      EXPECT_EQ(int64_t(e["frame"]), scene_frame + 1) << "an ad opened in the middle of scene " << scene;
    }
  }
  EXPECT_EQ(compress_loads, 2) << "two rounds";
  EXPECT_GE(shows.size(), 1u);
  EXPECT_LE(shows.size(), 3u);
  for (size_t k = 1; k < shows.size(); ++k)
    EXPECT_GE(shows[k] - shows[k - 1], pw::AdNetworkOptions{}.cap - 1e-3) << "two full-screen ads within the cap";
  fs::remove_all(dir);
}

// A low daily limit for the run: the player's round stops at the rest scene once the stage it is
// in has played to its end, and the player quits there.
TEST(Autoplay, APlayLimitClosesTheFactoryAfterTheStageInProgress) {
  fs::path dir = fs::temp_directory_path() / ("pw_autoplay_limit_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path trace = dir / "trace.jsonl";
  const std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --autoplay=2 --play-limit 2 --settings \"\" --trace " +
                          trace.string() + " 2>/dev/null";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  std::vector<std::string> scenes;
  double play_from = -1, limit_at = -1;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    json e = json::parse(line);
    if (e["ev"] == "scene") {
      scenes.push_back(e["name"]);
      if (play_from < 0 && e["name"] == "Loading") play_from = e["t"];
      if (e["name"] == "closed") limit_at = e["t"];
    }
  }
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.back(), "closed");
  ASSERT_GE(scenes.size(), 2u);
  const std::string before = scenes[scenes.size() - 2];
  EXPECT_NE(before, "main_menu") << "the factory closed during a stage";
  EXPECT_GE(limit_at - play_from, 120 - 1e-3) << "two minutes of play first";
  fs::remove_all(dir);
}

}  // namespace
