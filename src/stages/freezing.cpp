#include "stages/freezing.h"

#include <array>

#include "effects/scale_btn_effect.h"
#include "kit/ad_request.h"
#include "kit/machine_loop.h"
#include "kit/tween.h"
#include "kit/verbs.h"
#include "platform/sprite.h"

namespace pw {

using namespace freezing_steps;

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
    co_await kit::On("push");
    kit::EnableButton("push", false);
    kit::PauseTweens("push");
  } while (kit::Get<SpriteRenderer>("box_freeze").color.a >= kFrozen);
  kit::PlayParticles("Steam");
  co_await colour_action();
}

Task freezing::strt() {
  co_await Wait(kRideStart);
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
  co_await Wait(kCoolStart);
  kit::PathTween("needle", {.time = kNeedleTime, .path = "needle_path"});
  kit::RotateTween("needle", {.z = kNeedleAngle, .time = kNeedleTime, .local = true});
  for (const CoolStep& step : kCooling) {
    const Color frost{1, 1, 1, step.alpha};
    kit::SetColor("box_freeze", frost);
    kit::SetColor("freeze_layer", frost);
    co_await Wait(step.wait);
  }
  kit::StopParticles("Steam");
  co_await kit::CelebrateThenNext();
}

}  // namespace pw
