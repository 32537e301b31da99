#include "effects/idle_hint.h"

#include <cmath>

#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/touch_target.h"
#include "platform/world.h"

namespace pw {

namespace {

constexpr double kDragSeconds = 1.6;  // one way of the shown drag, then it starts again
constexpr float kBob = 0.12f;         // scene units the hand bobs over a button


Vec3 Middle(const SceneObject& o) {
  if (const auto* shape = o.Get<BoxShape2D>()) return shape->WorldBox().center;
  return o.Position();
}

}  // namespace

SceneObject* IdleHint::FirstUsable() const {
  for (const ObjectRef& ref : targets) {
    SceneObject* o = ref.get();
    if (!o || !o->ActiveInHierarchy() || o->PendingRemoval() || !LooksShown(*o)) continue;
    const auto* shape = o->Get<BoxShape2D>();
    if (shape && shape->enabled && AnswersPress(*o)) return o;
  }
  return nullptr;
}

void IdleHint::OfferHint(TouchOffers& offers) const {
  if (!LooksShown(object())) return;
  if (SceneObject* target = FirstUsable()) offers.HintOn(*target);
}

void IdleHint::Update() {
  World& w = world();
  const double now = w.Time();
  SceneObject* target = FirstUsable();
  if (!started_ || w.GetSystem<PointerInput>().PointerDown() || !target) {
    started_ = true;
    idle_since_ = now;
  }
  const double idle = now - idle_since_;
  const bool show = target && idle >= after;
  object().SetLocalScale(show ? Vec3{1, 1, 1} : Vec3{0, 0, 0});
  if (!show) return;
  Vec3 at = Middle(*target) + offset;
  const double t = idle - after;
  if (SceneObject* goal = drag_to.get(); goal && OffersDrag(*target)) {
    // From the tool to the place, eased, and again.
    float f = static_cast<float>(std::fmod(t, kDragSeconds + 0.4) / kDragSeconds);
    f = f > 1 ? 1 : f * f * (3 - 2 * f);
    at = at + (Middle(*goal) - Middle(*target)) * f;
  } else {
    at.y += kBob * static_cast<float>(std::fabs(std::sin(t * 3.14159265 * 1.5)));
  }
  object().SetPosition({at.x, at.y, 0});
}

}  // namespace pw
