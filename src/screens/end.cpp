#include "screens/end.h"

#include "kit/ad_request.h"
#include "kit/verbs.h"
#include "shell/chosen_colour.h"
#include "shell/chosen_style.h"
#include "shell/chosen_parts.h"
#include "shell/game_manager.h"

namespace pw {

void end::Start() {
  kit::RequestStageAd(kit::StageAd::CallHeron);
  ShowChosenParts(GameManager::Instance(world()));
  ShowChosenColour(GameManager::Instance(world()));
  ShowChosenStyle(GameManager::Instance(world()));
}

void end::replay() { kit::LoadRoundStart(); }

void end::home() { kit::LoadHome(); }

void end::paint_gun() { kit::LoadScene("paint_gun"); }

}  // namespace pw
