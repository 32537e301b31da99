#include "stages/repairing.h"

#include "effects/arrow_effect.h"
#include "kit/ad_request.h"
#include "kit/tween.h"
#include "kit/verbs.h"
#include "shell/chosen_parts.h"
#include "shell/game_manager.h"
#include "stages/drag.h"

namespace pw {

namespace {

using kit::Ease;

// Where each tool waits to be picked up (local x, y; z unchanged), right of the work area.
constexpr float kReadyX = 3.07f, kReadyY = 0.137f;

void MoveTo(std::string_view tool, float x, float y, float seconds, Ease ease) {
  kit::MoveTween(tool, {.x = x, .y = y, .time = seconds, .ease = ease, .local = true});
}

// The working swing of the drill (towards z -15) and of the hammer (towards z -30), each way.
void Swing(std::string_view tool, float z, float seconds) {
  kit::RotateTween(tool, {.z = z, .time = seconds, .loop = kit::Loop::PingPong, .local = true});
}

// The next tool comes in from the right (and can be picked up 0.8 s later)...
void BringToolIn(std::string_view tool) { MoveTo(tool, kReadyX, kReadyY, 0.75f, Ease::InBack); }
constexpr float kBringInWait = 0.8f;
// ... when it gets the drag component and breathes.
void MakeDraggable(std::string_view tool) {
  kit::AddComponent<Drag>(tool);
  kit::AddComponent<ArrowEffect>(tool);
}

}  // namespace

void repairing::Start() {
  kit::RequestStageAd(kit::StageAd::CallHeron);
  ShowChosenParts(GameManager::Instance(world()));
  kit::Start(*this, "strt");
}

Task repairing::strt() {
  co_await Wait(0.1f);
  BringToolIn("drill");
  co_await Wait(kBringInWait);
  MakeDraggable("drill");
}

void repairing::drill() { kit::Start(*this, "drill_action"); }
void repairing::welder() { kit::Start(*this, "welder_action"); }
void repairing::hammer() { kit::Start(*this, "hammer_action"); }
void repairing::celebrations() { kit::Celebrate(); }

Task repairing::drill_action() {
  co_await Wait(0.1f);
  MoveTo("drill", 1.38f, -1.38f, 0.5f, Ease::OutBack);
  co_await Wait(0.5f);
  Swing("drill", -15, 0.25f);
  kit::Play("drill_s");
  co_await Wait(3);
  kit::Stop("drill_s");
  // To the second spot: everything on the drill stands still, but a move started after the pause
  // runs.
  kit::PauseTweens("drill");
  MoveTo("drill", -1.21f, -1.27f, 0.5f, Ease::InOutBack);
  co_await Wait(0.5f);
  // The same swing again is dropped by the tween runner for the one still paused on the drill;
  // the resume lets that first swing go on, and with it the pulse paused since the pick-up.
  Swing("drill", -15, 0.25f);
  kit::ResumeTweens("drill");
  kit::Play("drill_s");
  co_await Wait(3);
  kit::Stop("drill_s");
  kit::PauseTweens("drill");
  co_await Wait(0.5f);
  MoveTo("drill", 6.5f, -1.38f, 0.5f, Ease::InBack);
  co_await Wait(0.5f);
  BringToolIn("welder");
  co_await Wait(kBringInWait);
  MakeDraggable("welder");
}

Task repairing::welder_action() {
  co_await Wait(0.1f);
  MoveTo("welder", -0.58f, -0.378f, 0.5f, Ease::OutBack);
  co_await Wait(0.5f);
  kit::Play("weld_s");
  kit::PlayParticles("weld_p");
  co_await Wait(3);
  kit::Stop("weld_s");
  kit::StopParticles("weld_p");
  co_await Wait(0.1f);
  MoveTo("welder", 6.5f, -0.378f, 0.5f, Ease::InBack);
  co_await Wait(0.5f);
  BringToolIn("hammer");
  co_await Wait(kBringInWait);
  MakeDraggable("hammer");
}

Task repairing::hammer_action() {
  co_await Wait(0.1f);
  MoveTo("hammer", 0.84f, 0.156f, 0.5f, Ease::OutBack);
  co_await Wait(0.5f);
  Swing("hammer", -30, 0.1f);
  kit::Play("hammer_s");
  co_await Wait(3);
  kit::Stop("hammer_s");
  kit::PauseTweens("hammer");
  co_await Wait(0.5f);
  MoveTo("hammer", 7, -1.27f, 0.5f, Ease::InOutBack);
  co_await Wait(1);
  celebrations();
  co_await Wait(2.5f);
  kit::LoadScene(10);
}

}  // namespace pw
