// The factory's order: what follows each scene, what counts as play, which screen ends a round,
// a stage put into the order, and each world's flow its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/factory_flow.h"
#include "platform/world.h"
#include "shell/scene_table.h"

namespace pw {
namespace {

using kit::FactoryFlow;
using kit::FlowRole;

TEST(FactoryFlow, EachSceneLeadsOnCountsAsPlayAndEndsARoundAsTheGameGoes) {
  struct Row {
    const char* scene;
    const char* next;
    bool play, ends_round, stage, in_order;
  };
  const Row rows[] = {
      {"splash", "main_menu", false, false, false, true},
      {"main_menu", "Loading", false, false, false, true},
      {"Loading", "metal_delivery", true, false, false, true},
      {"metal_delivery", "compress", true, false, true, true},
      {"repairing", "painting", true, false, true, true},
      {"painting", "end", true, false, true, true},
      {"end", "", true, true, false, true},
      {"paint_gun", "", true, false, false, false},  // aside: the workshop leads nowhere by itself
      {"closed", "", false, false, false, false},    // scenes the flow does not know
      {"parents", "", false, false, false, false},
      {"", "", false, false, false, false},
  };
  const FactoryFlow flow;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("scene '") + r.scene + "'");
    EXPECT_EQ(flow.Next(r.scene), r.next);
    EXPECT_EQ(flow.CountsAsPlay(r.scene), r.play);
    EXPECT_EQ(flow.EndsRound(r.scene), r.ends_round);
    EXPECT_EQ(flow.IsStage(r.scene), r.stage);
    EXPECT_EQ(flow.InOrder(r.scene), r.in_order);
  }
  EXPECT_EQ(flow.Home(), "main_menu");
  EXPECT_EQ(flow.RoundStart(), "Loading");
  EXPECT_EQ(flow.First(FlowRole::kLaunch), "splash");
  EXPECT_EQ(flow.First(FlowRole::kStage), "metal_delivery");
}

TEST(FactoryFlow, TheOrderWalksFromTheSplashThroughEveryStageOnceToTheEndScreenAndNamesOnlyTheGamesScenes) {
  const FactoryFlow flow;
  std::vector<std::string> walked;
  for (std::string_view s = flow.First(FlowRole::kLaunch); !s.empty(); s = flow.Next(s)) {
    ASSERT_LT(walked.size(), flow.Scenes().size()) << "the order comes round to '" << s << "' again";
    walked.emplace_back(s);
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"splash", "main_menu", "Loading", "metal_delivery", "compress",
                                              "melting", "shaping", "freezing", "assembly", "repairing",
                                              "painting", "end"}));
  EXPECT_TRUE(flow.EndsRound(walked.back()));
  const std::vector<SceneEntry> table = GameSceneTable("scenes");
  for (const kit::FlowScene& s : flow.Scenes())
    EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const SceneEntry& e) { return e.name == s.name; }))
        << "'" << s.name << "' is not a scene of the game's scene table";
}

TEST(FactoryFlow, AStagePutIntoTheOrderLeadsOnToTheSceneThatFollowedItsPlace) {
  FactoryFlow flow;
  ASSERT_TRUE(flow.InsertAfter("repairing", {"polishing", FlowRole::kStage, true}));
  EXPECT_EQ(flow.Next("repairing"), "polishing");
  EXPECT_EQ(flow.Next("polishing"), "painting");
  EXPECT_TRUE(flow.IsStage("polishing"));
  EXPECT_TRUE(flow.CountsAsPlay("polishing"));

  struct Refused {
    const char* after;
    const char* name;
    const char* why;
  };
  const Refused refused[] = {
      {"paint_gun", "varnish", "nothing follows a scene aside"},
      {"garden", "varnish", "no such scene in the order"},
      {"painting", "compress", "a name the flow has already"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.why);
    const std::vector<kit::FlowScene> before = flow.Scenes();
    EXPECT_FALSE(flow.InsertAfter(r.after, {r.name, FlowRole::kStage, true}));
    EXPECT_EQ(flow.Scenes().size(), before.size());
    EXPECT_EQ(flow.Next("painting"), "end");
  }
}

TEST(FactoryFlow, EachWorldHasTheGamesFlowUntilItChangesItsOwn) {
  World changed, other;
  ASSERT_TRUE(FactoryFlow::Of(changed).InsertAfter("Loading", {"warm_up", FlowRole::kStage, true}));
  EXPECT_EQ(FactoryFlow::Of(changed).Next("Loading"), "warm_up");
  EXPECT_EQ(FactoryFlow::Of(other).Next("Loading"), "metal_delivery");
}

}  // namespace
}  // namespace pw
