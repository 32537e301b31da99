#include "stages/buttons.h"

#include <cmath>
#include <string_view>

#include "kit/tween.h"
#include "kit/verbs.h"
#include "platform/audio.h"
#include "platform/box_shape.h"
#include "platform/hold_control.h"
#include "platform/input.h"
#include "platform/world.h"
#include "stages/crane_guide.h"

namespace pw {

namespace {

constexpr float kRailReached = 0.01f;  // scene units: this near a place counts as there
constexpr float kArmReached = 0.3f;    // degrees
constexpr float kStill = 1e-5f;        // a run that moved less than this in a frame has ended

float ArmDegrees(const SceneObject& arm) {
  float z = arm.LocalEuler().z;
  while (z > 180) z -= 360;
  return z;
}

}  // namespace

void buttons::Bind(ClassBuilder<buttons>& c) {
  for (const crane_controls::CraneControl& k : crane_controls::kControls)
    c.Handler(k.press, [&k](buttons& b) { b.Press(k); })
        .Handler(k.release, [&k](buttons& b) { b.Release(k); })
        .Uses(k.control.object)
        .Uses(k.control.sound, ObjectKind::Sound);
}

float buttons::Value(const Drive& d) const {
  SceneObject* o = world().objects().Find(d.control->object);
  if (!o) return 0;
  return d.control->swings ? ArmDegrees(*o) : o->LocalPosition().x;
}

float buttons::Reached(const Drive& d) const { return d.control->swings ? kArmReached : kRailReached; }

std::optional<crane_guide::Plan> buttons::PlanNow() const { return PlanNow(GoalNow()); }

std::optional<crane_guide::Plan> buttons::PlanNow(const SceneObject* goal) const {
  World& w = world();
  SceneObject* grabber = w.objects().Find("grabber");
  SceneObject* rail = w.objects().Find(crane_controls::kLeft.object);
  SceneObject* arm = w.objects().Find(crane_controls::kUp.object);
  const auto* box = goal ? goal->Get<BoxShape2D>() : nullptr;
  if (!grabber || !rail || !arm || !box) return std::nullopt;
  return crane_guide::PlanFor(*rail, *arm, *grabber, box->WorldBox().center);
}

const SceneObject* buttons::GoalNow() const {
  World& w = world();
  SceneObject* grabber = w.objects().Find("grabber");
  return grabber ? crane_guide::Goal(w, *grabber) : nullptr;
}

// The place is where crane_guide plans the crane for its goal: the rail x, and the arm's angle,
// that put the grabber on it. The way left is counted in the direction the drive moves.
std::optional<float> buttons::Ahead(const Drive& d, const std::optional<crane_guide::Plan>& plan) const {
  if (!plan) return std::nullopt;
  const float place = d.control->swings ? plan->arm_z : plan->rail_x;
  return (place - Value(d)) * d.direction;
}

buttons::Drive buttons::Fresh(const crane_controls::CraneControl& row) const {
  Drive d;
  d.row = &row;
  d.control = &row.control;
  d.direction = row.control.target > Value(d) ? 1.0f : -1.0f;
  return d;
}

bool buttons::LeadsNowhere(const crane_controls::CraneControl& row, float value,
                           const std::optional<crane_guide::Plan>& plan) const {
  if (!plan) return false;
  const crane_controls::Control& c = row.control;
  const float direction = c.target > value ? 1.0f : -1.0f;
  const float place = c.swings ? plan->arm_z : plan->rail_x;
  return (place - value) * direction <= (c.swings ? kArmReached : kRailReached);
}

void buttons::MarkWaiting(const std::optional<crane_guide::Plan>& plan) {
  float rail = 0, arm = 0;
  bool asked = false;
  for (SceneObject* key : object().Children()) {
    auto* hold = key->Get<HoldControl>();
    if (!hold) continue;  // (a hidden key too: it is right the moment it is shown)
    if (!asked) {
      SceneObject* m1 = world().objects().Find(crane_controls::kLeft.object);
      SceneObject* m3 = world().objects().Find(crane_controls::kUp.object);
      if (!m1 || !m3) return;
      rail = m1->LocalPosition().x;
      arm = ArmDegrees(*m3);
      asked = true;
    }
    for (const crane_controls::CraneControl& row : crane_controls::kControls)
      if (row.press == hold->press) hold->waiting = LeadsNowhere(row, row.control.swings ? arm : rail, plan);
  }
}

// A fresh tween, then resume: a paused identical tween wins over the fresh one and carries on
// where the last release stopped it; a different one (the opposite control) replaces it.
void buttons::Press(const crane_controls::CraneControl& row) {
  const crane_controls::Control& c = row.control;
  Drive& d = DriveOf(c);
  const std::optional<crane_guide::Plan> plan = PlanNow();
  Drive next = Fresh(row);
  if (LeadsNowhere(row, Value(next), plan)) {
    // Away from the place, or on past the place it stands at: the crane stays, a run goes on.
    refused_ = &row;
    Refuse(plan);
    return;
  }
  refused_ = nullptr;
  // A finger gone straight on from a control it let go in this same moment: that control's
  // crane stays where it stands, and this one takes over.
  for (Drive* other : {&rail_, &arm_})
    if (other->run_pending) *other = Drive{};
  if (c.swings)
    kit::RotateTween(c.object, {.z = c.target, .time = c.time, .local = true});
  else
    kit::MoveTween(c.object, {.x = c.target, .time = c.time, .local = true});
  kit::ResumeTweens(c.object);
  kit::Play(c.sound);
  next.held = true;
  next.pressed_at = world().Time();
  next.goal = GoalNow();
  next.ahead = Ahead(next, plan).value_or(-1);
  next.last = Value(next);
  d = next;
}

void buttons::Refuse(const std::optional<crane_guide::Plan>& plan) {
  ++refusals_;
  // The pad's own soft "not that way".
  if (auto* nudge = object().Get<SoundSource>()) nudge->Play();
  if (!plan || plan->control.empty()) return;
  if (SceneObject* key = world().objects().Find(plan->control); key && key->ActiveInHierarchy())
    kit::ShakeScaleTween(*key, {.time = kWobbleTime, .amount = {kWobble, kWobble, 0}});
}

void buttons::Release(const crane_controls::CraneControl& row) {
  const crane_controls::Control& c = row.control;
  Drive& d = DriveOf(c);
  if (refused_ == &row) {  // it moved nothing: what moves goes on
    refused_ = nullptr;
    return;
  }
  kit::PauseTweens(c.object);
  kit::Stop(c.sound);
  if (d.row != &row) return;
  if (!d.held || d.met || d.stopped) {
    d = Drive{};
    return;
  }
  // Let go on the way: unless another control is pressed in this same moment, the crane runs on
  // to the place ahead (any press), or a fixed way with no place (a tap only).
  const std::optional<float> ahead = Ahead(d, PlanNow());
  const bool tap = world().Time() - d.pressed_at < kTapSeconds;
  if (!ahead && !tap) {
    d = Drive{};
    return;
  }
  d.held = false;
  d.run_pending = true;
  d.from = Value(d);
  d.free_run = !ahead;
}

void buttons::RunOn(Drive& d) {
  d.run_pending = false;
  d.running = true;
  kit::ResumeTweens(d.control->object);
  kit::Play(d.control->sound);
}

void buttons::Halt(Drive& d) {
  kit::PauseTweens(d.control->object);
  kit::Stop(d.control->sound);
  if (d.held) {
    d.stopped = true;
    d.met = true;
  } else {
    d = Drive{};
  }
}

bool buttons::StillHeld(const Drive& d) const {
  const SceneObject* pressed = world().GetSystem<PointerInput>().PressedObject();
  const auto* hold = pressed ? pressed->Get<HoldControl>() : nullptr;
  return hold && hold->Pressed() && hold->press == d.row->press;
}

void buttons::Update() {
  // Where the crane should go, as it stands this frame (nothing below moves it).
  const SceneObject* goal = GoalNow();
  const std::optional<crane_guide::Plan> plan = PlanNow(goal);
  for (Drive* d : {&rail_, &arm_}) {
    if (!d->control) continue;
    if (d->run_pending) {
      // Its first frame: the movement has not stepped yet (a click may press and let go in one).
      RunOn(*d);
      continue;
    }
    // Hidden while pressed (the stage took the controls away at a drop): the movement under way
    // goes on to the end of its tween, as it always has.
    if (d->held && !StillHeld(*d)) {
      *d = Drive{};
      continue;
    }
    if (d->stopped || (!d->held && !d->running)) continue;
    const float reached = Reached(*d);
    const float value = Value(*d);
    const float ahead = Ahead(*d, plan).value_or(-1);
    if (goal != d->goal) {
      // A sheet was picked up or dropped: the press has done its work. A run ends here; a held
      // control goes on towards the next place.
      d->goal = goal;
      d->met = true;
      if (d->running) {
        Halt(*d);
        continue;
      }
    } else if (d->ahead > reached && ahead <= reached) {
      Halt(*d);
      continue;
    }
    if (d->running) {
      const float way = d->control->swings ? kTapArm : kTapRail;
      if ((d->free_run && std::fabs(value - d->from) >= way) || std::fabs(value - d->last) < kStill) {
        Halt(*d);
        continue;
      }
    }
    d->ahead = ahead;
    d->last = value;
  }
  MarkWaiting(plan);
}

}  // namespace pw
