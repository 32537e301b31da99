#include "screens/end.h"

#include "effects/home_hold.h"
#include "kit/ad_request.h"
#include "kit/idle_rest.h"
#include "kit/verbs.h"
#include "platform/world.h"
#include "shell/bicycle.h"
#include "shell/game_manager.h"
#include "shell/garage.h"
#include "shell/play_clock.h"

namespace pw {

void end::Start() {
  kit::RequestStageAd(kit::StageAd::CallHeron);
  Bicycle bicycle = BicycleOf(GameManager::Instance(world()));
  ShowBicycle(bicycle);
  // The finished bicycle goes to the garage, with the day it was made.
  if (PlayClock* clock = world().FindSystem<PlayClock>()) bicycle.day = clock->Today();
  KeepBicycle(world(), bicycle);
  // The way home stands where it stands on every stage; here it is a tap, the work being done.
  if (SceneObject* home = world().objects().Find("home")) home->SetPosition(HomeHold::kCorner);
  GameManager::Instance(world()).home_from.clear();  // the round is done: play starts a new one
  kit::IdleRest::On(object());  // left alone, its buttons stop pulsing and the sparkles stop
}

void end::replay() { kit::LoadRoundStart(); }

// The way home goes through the garage, where the new bicycle rolls in.
void end::home() { kit::LoadScene(std::string_view(kGarageScene)); }

void end::paint_gun() { kit::LoadScene("paint_gun"); }

}  // namespace pw
