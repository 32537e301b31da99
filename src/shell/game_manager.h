#pragma once
// The game state: one plain record for each world, never saved, never reset as a whole.
// The game uses i, tyres, bottles, cycles, styles and home_from; the rest of the fields are
// declared for the record's completeness and nothing of the game reads or writes them.

#include <cstdint>
#include <string>

#include "platform/handle.h"
#include "platform/math.h"

namespace pw {

class World;

class GameManager {
 public:
  // The game state of that world: created with the starting values below on its first use and
  // kept across every scene load until the world goes. Another world has a record of its own.
  static GameManager& Instance(World& world);

  int32_t i = 0;        // number of the last tap button whose press completed
  int32_t tyres = 0;    // tyre style chosen in assembly: 0 none yet, 1 to 5
  int32_t bottles = 0;  // bottle colour: 1 red, 2 white, 3 green, 4 blue, 5 yellow; 0 before the first choice
  int32_t cycles = 0;   // paint colour: 1 white .. 7 skyblue; 0 before the first choice
  int32_t styles = 0;   // sticker style chosen in painting: 1 to 7; 0 before the first choice
  // The stage the child last left by the home button (its scene name), while the trip home is
  // not yet over: the loading screen takes the child back there instead of to the factory's
  // start, and clears it. Empty: none.
  std::string home_from;

  bool b_FirstTimeGame = false;
  bool b_IsFirstTime = false;
  bool b_ratingDialogShown = false;
  bool b_OneDirtDone = false;
  bool b_TwoDirtDone = false;
  bool b_ThreeDirtDone = false;
  bool b_FourDirtDone = false;
  bool b_FiveDirtDone = false;
  bool b_SixDirtDone = false;
  bool b_DirstCompleted = false;
  bool b_SecondTyreDone = false;
  bool b_ThirdTyreDone = false;
  bool b_FirstTyreDone = false;
  bool b_AllTyreDone = false;
  bool b_SoapFirstPos = false;
  bool b_SoapCompleted = false;
  bool b_SoapUpdateStopper = false;
  bool b_WaterShowerDone = false;
  bool b_WaterShowerFirst = false;
  bool b_WaterCompleted = false;
  bool b_TowelDone = false;
  bool b_TowelCompleted = false;
  bool b_ShinerDone = false;
  bool b_ShinerCompleted = false;
  bool b_CrackFirstDone = false;
  bool b_CrackSecondDone = false;
  bool b_AllCrackDone = false;
  bool b_ExitDialogEnable = false;
  bool b_BtnEnabled = false;

  Vec3 v_LastPosition{0, 0, 0};
  Vec3 v_CurrentPosition{0, 0, 0};

  int32_t i_TruckNo = 1;
  int32_t i_TruckColorNo = 3;
  int32_t i_SelectedCar = 1;
  int32_t i_SelectedColor = 1;
  int32_t i_SelectedSticker = 0;
  int32_t i_SelectedAddon = 0;
  int32_t i_SelectedLight = 0;
  int32_t i_SelectedTyre = 1;
  int32_t i_SelectedSmiley = 0;
  int32_t i_SelectedBg = 0;

  float f_StickerX = 0;
  float f_StickerY = 0;
  float f_SmileyX = 0;
  float f_SmileyY = 0;
  float f_AddonX = 0;
  float f_AddonY = 0;
  float f_SoapDummyValue = 0;
  float f_ShowerDummyValue = 0;

  std::string s_DialogObjectName;
  bool isCarrotEnabled = false;
  ObjectId HandObject;  // no object
  bool empty_bowl1 = false;
  bool empty_bowl2 = false;

 private:
  friend class World;  // makes the record on first use
  GameManager() = default;
};

}  // namespace pw
