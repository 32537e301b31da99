#include "stages/crane_guide.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "kit/tween.h"
#include "kit/verbs.h"
#include "platform/box_shape.h"
#include "platform/hold_control.h"
#include "platform/sprite.h"
#include "stages/buttons.h"
#include "stages/metal_delivery.h"

namespace pw {

namespace {

constexpr std::array<std::string_view, 4> kGuideControls{"up", "down", "left", "right"};
// The arrow over each control, in the same order.
constexpr std::array<std::string_view, 4> kArrows{"ind_up", "ind_down", "ind_left", "ind_right"};
// The crane's travel, the ends its controls drive to: the machine along its rail (local x) and
// the arm's swing (local z degrees).
constexpr float kRailMin = crane_controls::kLeft.target, kRailMax = crane_controls::kRight.target;
constexpr float kArmMin = crane_controls::kUp.target, kArmMax = crane_controls::kDown.target;
constexpr float kRailSlack = 0.15f;  // the rail is close enough; the arm does the rest
constexpr float kArmSlack = 2;       // degrees
constexpr float kDegrees = 57.29578f;
// How much faster than a held control the guide swings the arm over the last bit.
constexpr float kSwingPace = 2;
// The arm's own speed, degrees a second: the whole swing in the time a held control takes.
constexpr float kArmSpeed = (crane_controls::kDown.target - crane_controls::kUp.target) / crane_controls::kDown.time;
// Alpha of a control the crane is behind: the crane shows through, and the key still looks live.
constexpr float kSeeThrough = 0.72f;

// How far apart two boxes are (0 when they touch).
float Gap(const BoxShape2D& a, const BoxShape2D& b) {
  WorldBox2D p = a.WorldBox(), q = b.WorldBox();
  auto reach = [](const WorldBox2D& w, bool x) {
    return x ? std::fabs(w.half_x.x) + std::fabs(w.half_y.x) : std::fabs(w.half_x.y) + std::fabs(w.half_y.y);
  };
  float gx = std::max(0.0f, std::fabs(p.center.x - q.center.x) - reach(p, true) - reach(q, true));
  float gy = std::max(0.0f, std::fabs(p.center.y - q.center.y) - reach(p, false) - reach(q, false));
  return std::hypot(gx, gy);
}

}  // namespace

SceneObject* crane_guide::Goal(World& world, SceneObject& grabber) {
  for (SceneObject* child : grabber.Children())
    if (child->Name().starts_with("metal")) return world.objects().Find("machine_collider");
  for (std::string_view name : kMetalSheets) {
    SceneObject* sheet = world.objects().Find(name);
    if (sheet && sheet->Parent() && sheet->Parent()->Name() != "metal_delivery") return sheet;
  }
  return nullptr;
}

crane_guide::Plan crane_guide::PlanFor(const SceneObject& rail, const SceneObject& arm, const SceneObject& grabber,
                                       Vec3 target) {
  // The grabber swings on a circle about the arm's pivot; the rail carries the pivot sideways.
  const Vec3 pivot = arm.Position(), g = grabber.Position();
  const float r = std::max(1e-3f, std::hypot(g.x - pivot.x, g.y - pivot.y));
  const float now = std::atan2(g.y - pivot.y, g.x - pivot.x);
  const float s = std::clamp((target.y - pivot.y) / r, -1.0f, 1.0f);
  // The same side of the pivot as now: the arm never swings over the top.
  const float c = (std::cos(now) < 0 ? -1.0f : 1.0f) * std::sqrt(1 - s * s);
  const float want = std::atan2(s, c);
  float turn = (want - now) * kDegrees;  // the short way round
  while (turn > 180) turn -= 360;
  while (turn < -180) turn += 360;
  float arm_now = arm.LocalEuler().z;
  while (arm_now > 180) arm_now -= 360;
  Plan plan;
  plan.arm_z = std::clamp(arm_now + turn, kArmMin, kArmMax);
  const float shift = target.x - r * c - pivot.x;
  plan.rail_x = std::clamp(rail.LocalPosition().x + shift, kRailMin, kRailMax);
  const float rail_to_go = plan.rail_x - rail.LocalPosition().x;
  const float arm_to_go = plan.arm_z - arm_now;
  if (std::fabs(rail_to_go) > kRailSlack)
    plan.control = rail_to_go > 0 ? "right" : "left";
  else if (std::fabs(arm_to_go) > kArmSlack)
    plan.control = arm_to_go > 0 ? "down" : "up";  // down swings the arm towards its largest angle
  return plan;
}

void crane_guide::ShowArrow(std::string_view control) {
  for (size_t k = 0; k < kGuideControls.size(); ++k) {
    SceneObject* arrow = world().objects().Find(kArrows[k]);
    if (!arrow) continue;
    const float s = kGuideControls[k] == control ? 1.0f : 0.0f;
    if (arrow->LocalScale().x != s) arrow->SetLocalScale({s, s, 0});
  }
}

void crane_guide::SeeThroughKeys(const std::array<SceneObject*, 4>& controls, SceneObject* rail, SceneObject* grabber) {
  const bool shown = std::any_of(controls.begin(), controls.end(), [](SceneObject* c) { return c != nullptr; });
  // The crane's parts as drawn: the machine, its arm, the grabber and a sheet hanging from it.
  // (Only while the controls are shown: hidden, every control simply gets its colour back.)
  std::vector<Bounds>& crane = crane_;
  crane.clear();
  if (shown) {
    for (SceneObject* o : {rail, world().objects().Find("arm"), grabber})
      if (o)
        if (const auto* s = o->Get<SpriteRenderer>()) crane.push_back(s->WorldBounds());
    if (SceneObject* g = grabber)
      for (SceneObject* child : g->Children())
        if (const auto* s = child->Get<SpriteRenderer>()) crane.push_back(s->WorldBounds());
  }
  for (size_t n = 0; n < kGuideControls.size(); ++n) {
    // Kept from when it was last seen: a hidden control is not found by name, and must still get
    // its colour back.
    if (SceneObject* found = controls[n]) keys_[n] = ObjectRef(*found);
    SceneObject* key = keys_[n].get();
    auto* sprite = key ? key->Get<SpriteRenderer>() : nullptr;
    if (!sprite) continue;
    bool over = false;
    if (shown) {
      const Bounds k = sprite->WorldBounds();
      for (const Bounds& c : crane)
        over = over || (k.min.x < c.max.x && c.min.x < k.max.x && k.min.y < c.max.y && c.min.y < k.max.y);
    }
    sprite->color.a = over ? kSeeThrough : 1.0f;
  }
}

void crane_guide::Update() {
  World& w = world();
  SceneObject* grabber = w.objects().Find("grabber");
  SceneObject* rail = w.objects().Find("m1");
  SceneObject* arm = w.objects().Find("m3");
  SceneObject* goal = grabber ? Goal(w, *grabber) : nullptr;
  bool shown = false, held = false;
  std::array<SceneObject*, 4> controls{};  // found by name: only those shown
  for (size_t n = 0; n < kGuideControls.size(); ++n)
    if (SceneObject* c = w.objects().Find(kGuideControls[n]); c && c->ActiveInHierarchy()) {
      controls[n] = c;
      shown = true;
      if (auto* hold = c->Get<HoldControl>(); hold && hold->Pressed()) held = true;
    }
  SeeThroughKeys(controls, rail, grabber);
  if (!grabber || !rail || !arm || !goal || !shown || held) {
    idle_ = false;
    eased_ = false;  // a new pause, a new ease
    ShowArrow({});
    return;
  }
  if (!idle_) {
    idle_ = true;
    free_since_ = w.Time();
  }
  const Vec3 g = grabber->Position();
  const bool moving = Length(g - last_grabber_) > 1e-4f;
  last_grabber_ = g;
  if (moving || still_since_ < free_since_) still_since_ = w.Time();
  const double still = w.Time() - still_since_;
  const auto* goal_box = goal->Get<BoxShape2D>();
  const auto* grab_box = grabber->Get<BoxShape2D>();
  if (!goal_box || !grab_box) return;
  const Vec3 aim = goal_box->WorldBox().center;
  const Plan plan = PlanFor(*rail, *arm, *grabber, aim);
  // The way on shows a moment after the finger has left the controls, even while the crane runs.
  if (w.Time() - free_since_ >= kHintAfter) ShowArrow(plan.control);
  // Stood over the place (the rail there, only the arm to go), or a near miss: the crane goes
  // the rest of the way itself, the arm at twice a control's speed.
  const bool over = std::fabs(plan.rail_x - rail->LocalPosition().x) <= kRailSlack;
  if (!eased_ && still >= kEaseAfter && (over || Gap(*grab_box, *goal_box) <= kNear)) {
    eased_ = true;
    float arm_now = arm->LocalEuler().z;
    while (arm_now > 180) arm_now -= 360;
    const float swing = std::max(kEaseTime, std::fabs(plan.arm_z - arm_now) / (kSwingPace * kArmSpeed));
    kit::MoveTween(*rail, {.x = plan.rail_x, .time = kEaseTime, .ease = kit::Ease::OutSine, .local = true});
    kit::RotateTween(*arm, {.z = plan.arm_z, .time = swing, .ease = kit::Ease::OutSine, .local = true});
  }
}

}  // namespace pw
