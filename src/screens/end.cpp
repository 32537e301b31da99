#include "screens/end.h"

#include "kit/ad_request.h"
#include "kit/verbs.h"
#include "shell/chosen_colour.h"
#include "shell/chosen_parts.h"

namespace pw {

void end::Start() {
  kit::RequestStageAd(kit::StageAd::CallHeron);
  ShowChosenParts();
  ShowChosenColour();
}

void end::replay() { kit::LoadScene(2); }

void end::home() { kit::LoadScene(1); }

void end::paint_gun() { kit::LoadScene("paint_gun"); }

}  // namespace pw
