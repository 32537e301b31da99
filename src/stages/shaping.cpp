#include "stages/shaping.h"

#include <array>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "kit/ad_request.h"
#include "kit/machine_loop.h"
#include "kit/tween.h"
#include "kit/verbs.h"

namespace pw {

namespace {

using kit::Ease;

// Local positions (z unchanged): a bar waits under the press head at the machine position, and a
// shaped bar leaves to x 7, out of view.
constexpr float kMachineX = 0.47f, kMachineY = -1.49f;
constexpr float kBarExitX = 7;
constexpr float kBarFeedTime = 2;  // seconds a bar takes on the belt

// The press head's two targets. By the rotate rule the head at its rest of -54 degrees (306)
// turns clockwise to 110 while it presses, then on clockwise back to its rest: once round.
constexpr float kHeadPress = -250, kHeadRest = -54;

// Which bar and mark each cycle takes.
struct ShapeCycle {
  std::string_view mark;   // the progress mark popped up
  std::string_view piece;  // the shaped bar sent out
  std::string_view next;   // the bar brought in; empty in the last cycle
};
constexpr std::array<ShapeCycle, 5> kShapeCycles{{
    {"fill1", "b1", "b2"},
    {"fill2", "b2", "b3"},
    {"fill3", "b3", "b4"},
    {"fill4", "b4", "b5"},
    {"fill5", "b5", {}},
}};

void BringBarIn(std::string_view bar) {
  kit::MoveTween(bar, {.x = kMachineX, .y = kMachineY, .time = kBarFeedTime, .local = true});
}

}  // namespace

void shaping::Bind(ClassBuilder<shaping>& c) {
  c.Awaited("wheel")
      .Field("count", kCountExpected, &shaping::SetCount)
      .Uses("wheel", ObjectKind::TapButton)
      .UsesEach(std::array{"ind_wheel", "p22"})
      .Uses("mat_p", ObjectKind::Particles)
      .UsesEach(std::array{"mat_s", "pop_s"}, ObjectKind::Sound);
  for (const ShapeCycle& cycle : kShapeCycles) c.UsesEach(std::array{cycle.mark, cycle.piece});
  kit::BindCelebrations(c);
  kit::BindMachineLoop(c, kit::MachineSound::None);
}

std::string shaping::SetCount(const nlohmann::json& value) {
  // An unsigned number is never made signed: one beyond the signed range would wrap below 0.
  if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<uint64_t>() >= 5))
    return std::string(kCountExpected);
  const auto n = value.get<int64_t>();
  if (n >= 5 || n < INT32_MIN) return std::string(kCountExpected);
  count = static_cast<int>(n);
  return {};
}

void shaping::Start() {
  kit::RequestStageAd(kit::StageAd::CallHeron);
  kit::StartMachineLoop(*this);
  kit::Run(*this, script(), "script");
  kit::Play("machine_s");
}

Task shaping::script() {
  co_await strt();
  // One cycle at a time; taps that leave the count below 1 (a scene's start below 0) only count.
  constexpr kit::CycleButton kWheel{.button = "wheel", .hint = "ind_wheel", .pause_effect = false};
  while (count < static_cast<int>(kShapeCycles.size())) {
    co_await kit::On("wheel");
    if (++count < 1) continue;
    kit::TakeOutOfPlay(kWheel);
    co_await Cycle(count - 1);
    if (!kShapeCycles[count - 1].next.empty()) kit::BackInPlay(kWheel);
  }
  // The last bar is out: celebrate, then on to freezing. The belt keeps running until then.
  co_await Wait(1);
  kit::Stop("machine_s");
  co_await kit::CelebrateThenNext();
}

Task shaping::strt() {
  co_await Wait(0.1f);
  co_await kit::BeltBringsIn(*this, kShapeCycles[0].piece, kMachineX, kMachineY, kBarFeedTime);
  kit::EnableButton("wheel", true);
  kit::ShowHint("ind_wheel");
}

Task shaping::Cycle(int cycle) {
  const ShapeCycle& c = kShapeCycles[cycle];
  co_await Wait(0.1f);

  // The wheel turns (from its rest of 0 the rule makes target 500 a turn of +140 degrees), then
  // the head presses round while the sparks fly.
  kit::RotateTween("wheel", {.z = 500, .time = 1.5f, .local = true});
  co_await Wait(1);
  kit::PlayParticles("mat_p");
  kit::Play("mat_s");
  kit::RotateTween("p22", {.z = kHeadPress, .time = 3, .local = true});
  co_await Wait(3);

  kit::ScaleTween(c.mark, {.x = 1, .y = 1, .time = 0.4f, .ease = Ease::OutBounce, .local = true});
  kit::Play("pop_s");
  co_await Wait(0.5f);

  kit::RotateTween("p22", {.z = kHeadRest, .time = 0.1f, .local = true});
  kit::StopParticles("mat_p");
  kit::Stop("mat_s");
  kit::SetLocalRotation("wheel", {0, 0, 0});
  co_await Wait(1);

  // The shaped bar leaves; the next one follows a little behind it.
  kit::MoveTween(c.piece, {.x = kBarExitX, .y = kMachineY, .time = kBarFeedTime, .local = true});
  kit::StartMachineLoop(*this);
  kit::Play("machine_s");
  if (c.next.empty()) co_return;
  co_await Wait(0.8f);
  BringBarIn(c.next);
  co_await Wait(kBarFeedTime);
  kit::StopMachineLoop(*this);
  kit::Stop("machine_s");
}

}  // namespace pw
