// A stage of a test's own, put into the factory's order between repairing and painting: a scene
// with one button (tests/fixtures/flow/polishing.json) whose script awaits the tap and ends as
// every stage does. The built-in player and the child play through it as they play the game's own
// stages, with nothing of either told about it; the built-in player goes on to the end of the
// round.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/components.h"
#include "app/game.h"
#include "kit/celebrate.h"
#include "kit/factory_flow.h"
#include "kit/verbs.h"
#include "support/temp_dir.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

// The polishing stand: one tap on `polish` polishes the bicycle.
class polishing : public Component {
 public:
  PW_COMPONENT(polishing)
  static void Bind(ClassBuilder<polishing>& c) {
    c.Awaited("polish");
    kit::BindCelebrations(c);
  }
  void Start() override { kit::Run(*this, script(), "script"); }

 private:
  Task script() {
    co_await kit::On("polish");
    kit::EnableButton("polish", false);
    co_await kit::CelebrateThenNext();
  }
};

struct Played {
  int exit_code = -1;
  std::vector<std::string> scenes;  // in the order they were loaded
  std::vector<std::string> taps;    // the handlers tapped in the polishing stand
  std::vector<std::string> lines;   // the log
};

class FlowStage : public ::testing::Test {
 protected:
  // A headless run from the polishing stand, with the stand in the scene table and the order.
  Played Play(app::Options options) {
    options.headless = true;
    options.settings = "";  // in memory
    options.scene = "polishing";
    if (options.seconds < 0) options.seconds = 900;  // far beyond the rest of a round: a stall fails
    options.trace = (dir_ / "trace.jsonl").string();
    app::Game game(options);
    World& world = game.world();
    app::RegisterComponents(registry_);
    registry_.Register<polishing>();
    world.scenes().SetRegistry(&registry_);
    std::vector<SceneEntry> table = world.scenes().SceneTable();
    table.push_back({12, "polishing", std::string(PEDALWORKS_SOURCE_DIR) + "/tests/fixtures/flow/polishing.json"});
    world.scenes().SetSceneTable(table);
    EXPECT_TRUE(kit::FactoryFlow::Of(world).InsertAfter("repairing", {"polishing", kit::FlowRole::kStage, true}));

    Played played;
    const std::string refused = game.Start();
    EXPECT_EQ(refused, "");
    if (!refused.empty()) return played;
    while (game.Step()) {
    }
    played.exit_code = game.Finish();
    std::ifstream in(options.trace);
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json e = nlohmann::json::parse(line);
      if (e["ev"] == "scene") played.scenes.push_back(e["name"]);
      if (e["ev"] == "tap" && played.scenes.size() == 1) played.taps.push_back(e["handler"]);
      if (e["ev"] == "log") played.lines.push_back(e["text"]);
    }
    return played;
  }
  static bool Logged(const Played& p, std::string_view text) {
    for (const std::string& l : p.lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  testing::OwnTempDir own_{"pw-flow-stage"};
  const fs::path& dir_ = own_.path();
  ComponentRegistry registry_;
};

TEST_F(FlowStage, TheBuiltInPlayerTapsThroughItAndPlaysTheRoundToItsEnd) {
  app::Options o;
  o.autoplay = 1;
  const Played p = Play(o);
  EXPECT_EQ(p.exit_code, 0);
  EXPECT_EQ(p.scenes, (std::vector<std::string>{"polishing", "painting", "end", "paint_gun"}));
  EXPECT_EQ(p.taps, std::vector<std::string>{"polish"});
}

// How far the child gets after the stand is the child's own matter (it may wander home): here it
// has to find the stand's one button and be led on to the scene that follows the stand.
TEST_F(FlowStage, TheChildPlaysThroughItAndIsLedOnToTheSceneAfterIt) {
  for (uint64_t seed : {1, 2, 3}) {
    SCOPED_TRACE("child seed " + std::to_string(seed));
    app::Options o;
    o.child = true;
    o.seed = seed;
    o.seconds = 120;
    const Played p = Play(o);
    ASSERT_GE(p.scenes.size(), 2u);
    EXPECT_EQ(p.scenes[0], "polishing");
    EXPECT_EQ(p.scenes[1], "painting");
    EXPECT_EQ(p.taps, std::vector<std::string>{"polish"}) << "the stand takes its button away once tapped";
    EXPECT_TRUE(Logged(p, "child: stage 12 polishing")) << "its time is logged as every stage's";
  }
}

}  // namespace
}  // namespace pw
