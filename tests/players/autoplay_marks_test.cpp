// The built-in player's tap takes its way from the marks of the class tables, not from names of
// its own: among live buttons the way forward comes first, and a way aside or out is never taken
// (a small screen of four marked buttons); on the main menu the garage door, live beside play and made after it, is a way aside
// the player leaves shut, and play is the way forward. Without the marks (the menu's `Forward`
// and `Aside`) the player would walk into the garage instead of the factory.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "platform/box_shape.h"
#include "platform/camera.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "platform/touch_target.h"
#include "platform/world.h"
#include "players/autoplay.h"
#include "support/temp_dir.h"
#include "support/marked_handlers.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

struct Taps : WorldListener {
  void OnTap(const SceneObject&, std::string_view handler, int) override { handlers.emplace_back(handler); }
  std::vector<std::string> handlers;
};

// Four live buttons made in the order stay, door, away, onward: the player's tap takes onward
// first though it was made last, then stay (the one it has not just tapped), and never the door
// or the way out, however long it plays.
TEST(AutoplayMarks, ThePlayersTapTakesTheWayForwardFirstAndNeverTheWayAsideOrOut) {
  World world;
  world.echo_log = false;
  Taps taps;
  world.AddListener(&taps);
  SceneObject& handlers = world.CreateObject("handlers");
  handlers.Add<testing::MarkedHandlers>();
  float x = -3;
  for (const char* handler : {"stay", "door", "away", "onward"}) {
    SceneObject& o = world.CreateObject(std::string("button_") + handler);
    o.SetLocalPosition({x, 0, 0});
    x += 2;
    AddSprite(o, "button_round", {1, 1, 1, 1}, {1, 1, 0}, 1);
    o.Add<BoxShape2D>();
    auto& b = o.Add<TapButton>();
    b.target = ObjectRef(handlers);
    b.handler = handler;
  }
  world.Step(testing::kStep);
  const Camera camera;
  app::Finger finger(world, camera);
  const std::unique_ptr<app::AutoplayMove> tap = app::MakeTapMove();
  for (int frame = 0; frame < 60 * 5; ++frame) {
    finger.Tick();
    if (!finger.Busy()) tap->Act(world, finger);
    world.Step(testing::kStep);
  }
  world.RemoveListener(&taps);
  ASSERT_GE(taps.handlers.size(), 2u);
  EXPECT_EQ(taps.handlers[0], "onward");
  EXPECT_EQ(taps.handlers[1], "stay");
  for (const std::string& h : taps.handlers) EXPECT_TRUE(h == "onward" || h == "stay") << h;
}

TEST(AutoplayMarks, OnTheMenuThePlayerTakesTheWayForwardAndLeavesTheGarageDoorShut) {
  const testing::OwnTempDir own("pw-autoplay-marks");
  const fs::path& dir = own.path();
  app::Options options;
  options.headless = true;
  options.settings = "";  // in memory
  options.scene = "main_menu";
  options.autoplay = 1;
  options.until_scene = 2;  // the loading screen: play was tapped
  options.seconds = 60;     // far beyond the menu's intro: a player that stays fails
  options.trace = (dir / "trace.jsonl").string();
  app::Game game(options);
  ASSERT_EQ(game.Start(), "");
  const Camera camera;  // the player's 16:9
  bool play_forward = false, door_aside = false, door_live = false;
  while (game.Step()) {
    for (const TouchTarget& t : TouchTargets(game.world(), camera)) {
      if (t.object->Name() == "play") play_forward = play_forward || t.forward;
      if (t.object->Name() == "garage_door") {
        door_live = true;
        door_aside = door_aside || t.aside;
      }
      EXPECT_FALSE(t.object->Name() != "play" && t.forward) << t.object->Name() << " is no way forward";
    }
  }
  game.Finish();

  std::vector<std::string> taps, scenes;
  std::ifstream in(options.trace);
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json e = nlohmann::json::parse(line);
    if (e["ev"] == "tap") taps.push_back(e["handler"]);
    if (e["ev"] == "scene") scenes.push_back(e["name"]);
  }
  EXPECT_TRUE(door_live) << "the door is a live target beside play";
  EXPECT_TRUE(door_aside) << "the garage door leads off the round";
  EXPECT_TRUE(play_forward) << "play is the way forward";
  EXPECT_EQ(taps, std::vector<std::string>{"play"});
  EXPECT_EQ(scenes, std::vector<std::string>{"main_menu"}) << "the run ends at the request of the loading screen";
}

}  // namespace
}  // namespace pw
