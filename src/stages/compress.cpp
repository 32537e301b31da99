#include "stages/compress.h"

#include <array>
#include <string_view>

#include "effects/arrow_effect.h"
#include "kit/machine_loop.h"
#include "kit/tween.h"
#include "kit/verbs.h"

namespace pw {

namespace {

using kit::Ease;

// Local positions (z unchanged): the raw sheet waits under the ram at the press position, and a
// pressed sheet leaves to x 7, out of view.
constexpr float kPressX = -0.09f, kPressY = -1.38f;
constexpr float kExitX = 7.0f;
// Heights of the ram: lowered onto the sheet, the stamp itself, and the rest it returns to after
// every stamp (whatever height the scene gave it).
constexpr float kRamLowered = -0.41f, kRamStamp = -1.19f, kRamRest = -0.2f;
// Seconds a sheet takes to come in or go out; the machine runs meanwhile.
constexpr float kFeedTime = 1.5f;

void BringIn(std::string_view sheet) {
  kit::MoveTween(sheet, {.x = kPressX, .y = kPressY, .time = kFeedTime, .local = true});
}

// Which sheets each press cycle swaps and moves.
struct PressCycle {
  std::string_view raw;      // hidden at the stamp
  std::string_view pressed;  // shown in its place at the stamp, then sent out
  std::string_view next;     // the raw sheet brought in; empty in the last cycle
};
constexpr std::array<PressCycle, 4> kCycles{{
    {"m1", "m3", "m2"},
    {"m2", "m4", "m5"},
    {"m5", "m7", "m6"},
    {"m6", "m8", {}},
}};

}  // namespace

void compress::Bind(ClassBuilder<compress>& c) {
  c.Awaited("push")
      .Uses("push", ObjectKind::TapButton)
      .Uses("ind_push")
      .Uses("c2")
      .Uses("stamp_s", ObjectKind::Sound);
  for (const PressCycle& cycle : kCycles) c.UsesEach(std::array{cycle.raw, cycle.pressed, cycle.next});
  kit::BindCelebrations(c);
  kit::BindMachineLoop(c, kit::MachineSound::EveryPass);
}

void compress::Start() {
  kit::StartMachineLoop(*this);
  kit::Run(*this, script(), "script");
}

Task compress::script() {
  // The first raw sheet comes in while the machine runs.
  co_await Wait(0.1f);
  co_await kit::BeltBringsIn(*this, kCycles[0].raw, kPressX, kPressY, kFeedTime);
  co_await Wait(0.1f);
  kit::EnableButton("push", true);
  kit::AddComponent<ArrowEffect>("push");
  kit::ShowHint("ind_push");

  // No second cycle may start while one runs; the button's breathing stands still meanwhile.
  constexpr kit::CycleButton kPush{.button = "push", .hint = "ind_push", .pause_effect = true};
  co_await kit::CyclePerTap(kPush, static_cast<int>(kCycles.size()), count_, [this](int k) { return Cycle(k); });

  // The last sheet is out: celebrate, then on to melting.
  co_await Wait(1);
  co_await kit::CelebrateThenNext();
}

Task compress::Cycle(int cycle) {
  const PressCycle& c = kCycles[cycle];
  co_await Wait(0.1f);

  // The ram comes down, stamps and springs back up to its rest.
  kit::MoveTween("c2", {.y = kRamLowered, .time = 0.4f, .local = true});
  co_await Wait(0.4f);
  kit::MoveTween("c2", {.y = kRamStamp, .time = 0.05f, .ease = Ease::OutBounce, .local = true});
  kit::Play("stamp_s");
  kit::SetLocalScale(c.raw, {0, 0, 0});
  kit::SetLocalScale(c.pressed, {1, 1, 0});
  co_await Wait(0.05f);
  kit::MoveTween("c2", {.y = kRamRest, .time = 0.2f, .ease = Ease::OutBounce, .local = true});
  co_await Wait(0.5f);

  // The pressed sheet leaves while the next raw one comes in.
  kit::StartMachineLoop(*this);
  kit::Play("machine_s");
  kit::MoveTween(c.pressed, {.x = kExitX, .time = kFeedTime, .local = true});
  if (!c.next.empty()) BringIn(c.next);
  co_await Wait(kFeedTime);
  kit::StopMachineLoop(*this);
  kit::Stop("machine_s");
}

}  // namespace pw
