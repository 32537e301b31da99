#include "stages/melting.h"

#include <array>
#include <numbers>
#include <string_view>

#include "effects/arrow_effect.h"
#include "kit/ad_request.h"
#include "kit/machine_loop.h"
#include "kit/tween.h"
#include "kit/verbs.h"

namespace pw {

namespace {

// The furnace mouth, local (z unchanged): every plate is brought there and stays; a melted plate
// is never moved away or hidden.
constexpr float kFurnaceX = 2.27f, kFurnaceY = -1.68f;
constexpr float kPlateFeedTime = 2;  // seconds a plate takes on the belt

// The needle's rest pose, restored after every melt: a turn of -38 radians about z, taken modulo
// a full turn, which is -17.24 degrees (read back as 342.76).
constexpr float kNeedleRestAngle =
    static_cast<float>(-38.0 * 180.0 / std::numbers::pi + 6 * 360.0);
constexpr Vec3 kNeedleRest{-0.628f, 0.524f, 0};
constexpr float kMeltNeedleTime = 7;  // seconds the needle climbs and the dial glows

constexpr std::array<std::string_view, 3> kFlames{"fire1", "fire2", "fire3"};

// What each melt does differently: the first one starts the furnace shake (later ones resume the
// paused one), and every melt but the last brings the next plate in.
struct MeltCycle {
  bool new_shake;
  std::string_view next;  // empty in the last melt: the wheel is offered instead
};
constexpr std::array<MeltCycle, 4> kMelts{{
    {true, "m4"},
    {false, "m5"},
    {false, "m6"},
    {false, {}},
}};

void BringPlateIn(std::string_view plate) {
  kit::MoveTween(plate, {.x = kFurnaceX, .y = kFurnaceY, .time = kPlateFeedTime, .local = true});
}

}  // namespace

void melting::Bind(ClassBuilder<melting>& c) {
  c.Awaited("push")
      .Awaited("wheel")
      .Uses("push", ObjectKind::TapButton)
      .Uses("wheel", ObjectKind::TapButton)
      .UsesEach(std::array{"ind_push", "ind_wheel", "machine", "needle", "p22", "m3"})
      .UsesEach(kFlames, ObjectKind::Particles)
      .UsesEach(std::array{"fire_s", "ok_s"}, ObjectKind::Sound)
      .Uses("thermo", ObjectKind::SpriteAnimation);
  for (const MeltCycle& melt : kMelts) c.UsesEach(std::array{melt.next});
  kit::BindCelebrations(c);
  kit::BindMachineLoop(c, kit::MachineSound::None);
}

void melting::Start() {
  kit::RequestStageAd(kit::StageAd::CallHeron);
  kit::Run(*this, script(), "script");
}

Task melting::script() {
  // The first plate comes in on the belt.
  kit::StartMachineLoop(*this);
  co_await Wait(0.1f);
  kit::Play("machine_s");
  BringPlateIn("m3");
  co_await Wait(kPlateFeedTime);
  kit::Stop("machine_s");
  kit::StopMachineLoop(*this);
  kit::EnableButton("push", true);
  kit::AddComponent<ArrowEffect>("push");
  kit::ShowHint("ind_push");

  // One melt at a time; the button's breathing stands still while it runs.
  constexpr kit::CycleButton kPush{.button = "push", .hint = "ind_push", .pause_effect = true};
  co_await kit::CyclePerTap(kPush, static_cast<int>(kMelts.size()), count_, [this](int k) { return Melt(k); });

  // The wheel takes one tap: it pours.
  co_await kit::On("wheel");
  kit::EnableButton("wheel", false);
  kit::HideHint("ind_wheel");
  kit::PauseTweens("wheel");
  co_await wheel_action();
}

Task melting::Melt(int cycle) {
  const MeltCycle& c = kMelts[cycle];
  co_await Wait(0.1f);

  for (std::string_view flame : kFlames) kit::PlayParticles(flame);
  kit::Play("fire_s");
  co_await Wait(0.7f);

  // The furnace shakes while the plate melts: one looping shake, started by the first melt and
  // paused and resumed by the others.
  if (c.new_shake)
    kit::ShakeScaleTween("machine", {.time = 0.15f, .loop = kit::Loop::Loop, .local = true,
                                     .amount = {0.015f, 0.015f, 0}});
  else
    kit::ResumeTweens("machine");
  kit::PathTween("needle", {.time = kMeltNeedleTime, .path = "needle_path"});
  kit::RotateTween("needle", {.z = 114, .time = kMeltNeedleTime, .local = true});
  kit::PlayClip("thermo");
  co_await Wait(kMeltNeedleTime + 0.1f);

  // Done: the needle jumps back to rest and the dial goes cold again.
  kit::Play("ok_s");
  kit::SetLocalPosition("needle", kNeedleRest);
  kit::SetLocalRotation("needle", {0, 0, kNeedleRestAngle});
  kit::StopClip("thermo");
  kit::PauseTweens("machine");
  for (std::string_view flame : kFlames) kit::StopParticles(flame);
  kit::Stop("fire_s");
  co_await Wait(1);

  if (c.next.empty()) {
    // All four plates are molten: the pouring wheel is next.
    kit::EnableButton("wheel", true);
    kit::ShowHint("ind_wheel");
    kit::AddComponent<ArrowEffect>("wheel");
    co_return;
  }
  kit::StartMachineLoop(*this);
  kit::Play("machine_s");
  BringPlateIn(c.next);
  co_await Wait(kPlateFeedTime);
  kit::StopMachineLoop(*this);
  kit::Stop("machine_s");
}

Task melting::wheel_action() {
  co_await Wait(0.1f);
  // By the rotate rule the wheel ends at -640 degrees from any start, and the ladle at -160 (or
  // 200 from a start of 20 degrees or more); the scene's start angles make these two whole turns
  // of the wheel and a clockwise tip of the ladle.
  kit::RotateTween("wheel", {.z = -1000, .time = 1.5f, .local = true});
  kit::RotateTween("p22", {.z = -160, .time = 4, .local = true});
  co_await Wait(4);
  co_await kit::CelebrateThenNext();
}

}  // namespace pw
