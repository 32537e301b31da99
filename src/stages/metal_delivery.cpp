#include "stages/metal_delivery.h"

#include <array>

#include "effects/arrow_effect.h"
#include "kit/tween.h"
#include "kit/verbs.h"
#include "platform/box_shape.h"
#include "stages/collision_script.h"

namespace pw {

using namespace metal_delivery_steps;

namespace {

using kit::Ease;
using kit::Loop;

// The roll-out: all four leave together after 1 s and reach x 6 (out of view) one after another,
// the rightmost first.
struct RollOut {
  std::string_view sheet;
  float time;
};
constexpr std::array<RollOut, 4> kRollOut{{
    {kMetalSheets[3], 1.0f},
    {kMetalSheets[2], 1.15f},
    {kMetalSheets[1], 1.3f},
    {kMetalSheets[0], 1.45f},
}};

constexpr std::string_view kGrabber = "grabber";  // the crane's grabber, which drops the sheets

constexpr float kSheetExitX = 6.0f;
constexpr float kConveyorY = -1.7f;

}  // namespace

void metal_delivery::Bind(ClassBuilder<metal_delivery>& c) {
  c.Field("up", &metal_delivery::up)
      .Field("down", &metal_delivery::down)
      .Field("right", &metal_delivery::right)
      .Field("left", &metal_delivery::left)
      .Awaited("next")
      .Forward()
      .Handler("Fals", &metal_delivery::Fals)
      .Handler("rotate", &metal_delivery::rotate)
      .Handler("stop", &metal_delivery::stop)
      .UsesEach(std::array{"truck", "try1", "try2", "m1", "coment", "ind1", "ind2", "w1", "w2"})
      .Uses(kGrabber)
      .UsesEach(std::array{"truck_s", "coment_s", "roller_s"}, ObjectKind::Sound)
      .Uses("next", ObjectKind::TapButton)
      .Uses("next", ObjectKind::Sprite)
      .UsesEach(kMetalSheets);
  for (const Placement& p : kPlacements) c.UsesEach(std::array{p.next_sheet}, ObjectKind::TriggerBox);
  kit::BindCelebrations(c);
}

void metal_delivery::Start() {
  Fals();
  kit::Run(*this, script(), "script");
}

Task metal_delivery::script() {
  co_await Strt();
  for (int sheet = 0; sheet < static_cast<int>(kPlacements.size()); ++sheet) {
    co_await kit::On(kit::Get<collision_script>(kGrabber).dropped);
    Fals();  // the controls stay hidden until the sheet lies in its place
    ++count_;
    co_await Place(sheet);
  }
  co_await kit::On("next");
  kit::EnableButton("next", false);
  kit::SetColor("next", {1, 1, 1, 0});
  rotate();
  kit::Celebrate();
  kit::Play("roller_s");
  for (const RollOut& r : kRollOut)
    kit::MoveTween(r.sheet, {.x = kSheetExitX, .y = kConveyorY, .time = r.time, .delay = 1, .local = true});
  co_await final_action();
}

void metal_delivery::Fals() { ShowControls(false); }

void metal_delivery::ShowControls(bool shown) {
  for (ObjectRef* control : {&up, &down, &left, &right})
    if (SceneObject* o = control->get()) o->SetActive(shown);
}

Task metal_delivery::Strt() {
  co_await Wait(0.1f);

  // The truck backs in with the sheets; its wheels spin while it drives.
  kit::Play("truck_s");
  kit::MoveTween("truck", {.x = -3.126f, .time = 4});
  kit::RotateTween("try1", {.z = -1500, .time = 3, .loop = Loop::Loop});
  kit::RotateTween("try2", {.z = -1500, .time = 3, .loop = Loop::Loop});
  co_await Wait(4);

  // The crane rolls in along its rail.
  kit::Stop("truck_s");
  kit::PauseTweens("try1");
  kit::PauseTweens("try2");
  kit::MoveTween("m1", {.x = 1.01f, .time = 1, .ease = Ease::OutBack});
  co_await Wait(1.2f);

  // The picture bubble pops up, breathes for 3 s and pops away.
  kit::ScaleTween("coment", {.x = 1, .y = 1, .time = 1, .ease = Ease::OutBack});
  kit::Play("coment_s");
  co_await Wait(1);
  kit::AddComponent<ArrowEffect>("coment");
  co_await Wait(3);
  kit::ScaleTween("coment", {.x = 0, .y = 0, .time = 0.4f, .ease = Ease::InBack});
  kit::Play("coment_s");
  co_await Wait(0.4f);

  kit::ShowHint("ind1");
  ShowControls(true);
}

// The dropped sheet slides to its place and lies flat, whatever angle the arm had; the controls
// stay hidden until it is there.
Task metal_delivery::Place(int sheet) {
  const Placement& p = kPlacements[sheet];
  co_await Wait(p.first_wait);
  kit::MoveTween(p.sheet, {.x = p.x, .y = p.y, .time = 0.5f, .local = true});
  kit::RotateTween(p.sheet, {.z = 0, .time = 0.3f, .local = true});
  co_await Wait(0.6f);
  if (!p.next_sheet.empty()) {
    kit::ShowHint("ind1");
    kit::HideHint("ind2");
    kit::Get<BoxShape2D>(p.next_sheet).enabled = true;
    ShowControls(true);
  } else {
    kit::SetColor("next", {1, 1, 1, 1});
    kit::EnableButton("next", true);
  }
}

void metal_delivery::rotate() {
  for (std::string_view roller : {"w1", "w2"}) kit::RotateTween(roller, {.z = -1500, .time = 3.5f, .loop = Loop::Loop});
  kit::ResumeTweens("w1");
  kit::ResumeTweens("w2");
}

void metal_delivery::stop() {
  kit::PauseTweens("w1");
  kit::PauseTweens("w2");
}

Task metal_delivery::final_action() {
  co_await Wait(2.5f);
  kit::Stop("roller_s");
  stop();
  kit::LoadNext();
}

}  // namespace pw
