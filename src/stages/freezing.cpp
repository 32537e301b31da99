#include "stages/freezing.h"

#include <array>
#include <string_view>

#include "effects/scale_btn_effect.h"
#include "kit/ad_request.h"
#include "kit/machine_loop.h"
#include "kit/tween.h"
#include "kit/verbs.h"
#include "platform/sprite.h"

namespace pw {

namespace {

// Where each part stands in the freezer (local; z unchanged), right to left. Each ride takes 2 s.
struct Place {
  std::string_view piece;
  float x, y;
};
constexpr std::array<Place, 5> kPlaces{{
    {"b1", 3.93f, -1.75f},
    {"b2", 1.97f, -1.75f},
    {"b3", 0.069f, -1.73f},
    {"b4", -1.8f, -1.74f},
    {"b5", -3.65f, -1.73f},
}};
constexpr float kRideTime = 2;

// The cooling: the alpha both the box and the frost take in each step, and the wait after it.
// There is no 0.9 step: from 0.8 the frost goes straight to full.
struct CoolStep {
  float alpha, wait;
};
constexpr std::array<CoolStep, 9> kCooling{{
    {0.1f, 0.7f}, {0.2f, 1}, {0.3f, 0.8f}, {0.4f, 0.9f}, {0.5f, 1},
    {0.6f, 0.9f}, {0.7f, 0.8f}, {0.8f, 1}, {1, 1},
}};
// The box at or above this alpha is frozen already: a tap starts nothing.
constexpr float kFrozen = 0.9f;
constexpr float kNeedleTime = 7;

}  // namespace

void freezing::Bind(ClassBuilder<freezing>& c) {
  c.Awaited("push")
      .Uses("push", ObjectKind::TapButton)
      .UsesEach(std::array{"box_freeze", "freeze_layer"}, ObjectKind::Sprite)
      .Uses("Steam", ObjectKind::Particles)
      .Uses("needle");
  for (const Place& p : kPlaces) c.Uses(p.piece);
  kit::BindMachineLoop(c, kit::MachineSound::None);
  kit::BindCelebrations(c);
}

void freezing::Start() {
  kit::RequestStageAd(kit::StageAd::CallHeron);
  kit::Run(*this, script(), "script");
}

Task freezing::script() {
  kit::StartMachineLoop(*this);
  co_await strt();
  // A tap on a box that is frozen already only stops the button.
  do {
    co_await kit::Tapped("push");
    kit::EnableButton("push", false);
    kit::PauseTweens("push");
  } while (kit::Get<SpriteRenderer>("box_freeze").color.a >= kFrozen);
  kit::PlayParticles("Steam");
  co_await colour_action();
}

Task freezing::strt() {
  co_await Wait(0.5f);
  kit::Play("machine_s");
  for (const Place& p : kPlaces) {
    kit::MoveTween(p.piece, {.x = p.x, .y = p.y, .time = kRideTime, .local = true});
    co_await Wait(kRideTime);
  }
  kit::StopMachineLoop(*this);
  kit::Stop("machine_s");
  kit::EnableButton("push", true);
  kit::AddComponent<ScaleBtnEffect>("push");
}

Task freezing::colour_action() {
  co_await Wait(0.5f);
  kit::PathTween("needle", {.time = kNeedleTime, .path = "needle_path"});
  kit::RotateTween("needle", {.z = 114, .time = kNeedleTime, .local = true});
  for (const CoolStep& step : kCooling) {
    const Color frost{1, 1, 1, step.alpha};
    kit::SetColor("box_freeze", frost);
    kit::SetColor("freeze_layer", frost);
    co_await Wait(step.wait);
  }
  kit::StopParticles("Steam");
  co_await kit::CelebrateThenLoad(8);
}

}  // namespace pw
