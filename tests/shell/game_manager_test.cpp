// The game state's starting values, including the fields nothing of the game uses.

#include <gtest/gtest.h>

#include "shell/game_manager.h"

namespace pw {
namespace {

TEST(GameManager, OneRecordWithTheStartingValues) {
  GameManager& g = GameManager::Instance();
  EXPECT_EQ(&g, &GameManager::Instance());
  struct Row {
    const char* field;
    int32_t got, want;
  } ints[] = {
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

}  // namespace
}  // namespace pw
