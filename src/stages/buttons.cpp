#include "stages/buttons.h"

#include <cmath>
#include <string_view>

#include "kit/tween.h"
#include "kit/verbs.h"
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

// The place is where crane_guide plans the crane for its goal: the rail x, and the arm's angle,
// that put the grabber on it. The way left is counted in the direction the drive moves.
float buttons::Ahead(const Drive& d, const SceneObject*& goal) const {
  World& w = world();
  SceneObject* grabber = w.objects().Find("grabber");
  SceneObject* rail = w.objects().Find(crane_controls::kLeft.object);
  SceneObject* arm = w.objects().Find(crane_controls::kUp.object);
  SceneObject* g = grabber ? crane_guide::Goal(w, *grabber) : nullptr;
  goal = g;
  const auto* box = g ? g->Get<BoxShape2D>() : nullptr;
  if (!rail || !arm || !box) return -1;
  const crane_guide::Plan plan = crane_guide::PlanFor(*rail, *arm, *grabber, box->WorldBox().center);
  const float place = d.control->swings ? plan.arm_z : plan.rail_x;
  return (place - Value(d)) * d.direction;
}

// A fresh tween, then resume: a paused identical tween wins over the fresh one and carries on
// where the last release stopped it; a different one (the opposite control) replaces it.
void buttons::Press(const crane_controls::CraneControl& row) {
  const crane_controls::Control& c = row.control;
  if (c.swings)
    kit::RotateTween(c.object, {.z = c.target, .time = c.time, .local = true});
  else
    kit::MoveTween(c.object, {.x = c.target, .time = c.time, .local = true});
  kit::ResumeTweens(c.object);
  kit::Play(c.sound);

  Drive& d = DriveOf(c);
  d = Drive{};
  d.row = &row;
  d.control = &c;
  d.held = true;
  d.pressed_at = world().Time();
  d.direction = c.target > Value(d) ? 1.0f : -1.0f;
  // A crane standing at a place already moves on past it.
  d.ahead = Ahead(d, d.goal);
  d.last = Value(d);
}

void buttons::Release(const crane_controls::CraneControl& row) {
  const crane_controls::Control& c = row.control;
  Drive& d = DriveOf(c);
  const bool tap = d.row == &row && d.held && !d.met && !d.stopped &&
                   world().Time() - d.pressed_at < kTapSeconds;
  if (!tap) {
    kit::PauseTweens(c.object);
    kit::Stop(c.sound);
    if (d.row == &row) d = Drive{};
    return;
  }
  // A tap: the crane runs on, with its sound, to the next place or a fixed way.
  d.held = false;
  d.running = true;
  d.from = Value(d);
  const SceneObject* goal = nullptr;
  d.free_run = Ahead(d, goal) <= (c.swings ? kArmReached : kRailReached);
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
  for (Drive* d : {&rail_, &arm_}) {
    if (!d->control) continue;
    // Hidden while pressed (the stage took the controls away at a drop): the movement under way
    // goes on to the end of its tween, as it always has.
    if (d->held && !StillHeld(*d)) {
      *d = Drive{};
      continue;
    }
    if (d->stopped || (!d->held && !d->running)) continue;
    const float reached = d->control->swings ? kArmReached : kRailReached;
    const float value = Value(*d);
    const SceneObject* goal = nullptr;
    const float ahead = Ahead(*d, goal);
    if (goal != d->goal) {
      // A sheet was picked up or dropped: the press has done its work. A tap's run ends here; a
      // held control goes on towards the next place.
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
}

}  // namespace pw
