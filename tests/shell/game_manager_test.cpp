// The game state: its starting values, including the fields nothing of the game uses, and one
// record for each world that lasts as long as the world.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/registry.h"
#include "platform/world.h"
#include "shell/game_manager.h"

namespace pw {
namespace {

// Each test gets the game state through GameManager::Instance(world) and keeps the reference it
// returns. The first reads a fresh record field by field. The second writes to one world's record,
// loads a scene into two worlds and reads both records again, so a record rebuilt by a load or
// shared between worlds would show in its address or its counts.
TEST(GameManager, OneRecordWithTheStartingValues) {
  World world;
  GameManager& g = GameManager::Instance(world);
  EXPECT_EQ(&g, &GameManager::Instance(world)) << "the same record at every call";
  // The values are copied when the table is built; the field name is there so that a mismatch says
  // which row failed.
  struct Row {
    const char* field;
    int32_t got, want;
  } ints[] = {
      {"i", g.i, 0}, {"tyres", g.tyres, 0}, {"bottles", g.bottles, 0}, {"cycles", g.cycles, 0},
      {"i_TruckNo", g.i_TruckNo, 1},         {"i_TruckColorNo", g.i_TruckColorNo, 3},
      {"i_SelectedCar", g.i_SelectedCar, 1}, {"i_SelectedColor", g.i_SelectedColor, 1},
      {"i_SelectedSticker", g.i_SelectedSticker, 0}, {"i_SelectedAddon", g.i_SelectedAddon, 0},
      {"i_SelectedLight", g.i_SelectedLight, 0}, {"i_SelectedTyre", g.i_SelectedTyre, 1},
      {"i_SelectedSmiley", g.i_SelectedSmiley, 0}, {"i_SelectedBg", g.i_SelectedBg, 0},
  };
  for (const Row& r : ints) EXPECT_EQ(r.got, r.want) << r.field;
  EXPECT_FALSE(g.b_FirstTimeGame || g.b_BtnEnabled || g.b_ExitDialogEnable || g.isCarrotEnabled ||
               g.empty_bowl1 || g.empty_bowl2);
  EXPECT_EQ(g.v_LastPosition, (Vec3{0, 0, 0}));
  EXPECT_TRUE(g.s_DialogObjectName.empty());
  EXPECT_TRUE(g.HandObject.Empty());
}

TEST(GameManager, EachWorldKeepsItsOwnChoicesThroughEverySceneLoad) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pw_game_state_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string scene = (dir / "yard.json").string();
  std::ofstream(scene) << R"({"index": 2, "name": "yard", "objects": [{"name": "bench"}]})";
  ComponentRegistry registry;
  World one, two;
  for (World* w : {&one, &two}) {
    w->echo_log = false;
    w->scenes().SetRegistry(&registry);
  }
  GameManager& a = GameManager::Instance(one);
  a.tyres = 4;
  a.bottles = 2;
  a.cycles = 7;
  ASSERT_EQ(one.scenes().LoadSceneNow(scene), "");
  ASSERT_EQ(one.scenes().LoadSceneNow(scene), "");
  ASSERT_EQ(two.scenes().LoadSceneNow(scene), "");
  EXPECT_EQ(&GameManager::Instance(one), &a) << "no load replaces the record";
  EXPECT_EQ(a.tyres, 4);
  EXPECT_EQ(a.bottles, 2);
  EXPECT_EQ(a.cycles, 7);
  const GameManager& b = GameManager::Instance(two);
  EXPECT_NE(&b, &a);
  EXPECT_EQ(b.tyres, 0) << "the other world has made no choice";
  EXPECT_EQ(b.bottles, 0);
  EXPECT_EQ(b.cycles, 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pw
