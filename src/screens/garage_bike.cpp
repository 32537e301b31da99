#include "screens/garage_bike.h"

#include <cmath>
#include <numbers>

#include "kit/celebrate.h"
#include "kit/tween.h"
#include "kit/verbs.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"

namespace pw {

void GarageBike::Start() { last_x_ = object().Position().x; }

void GarageBike::Update() {
  const float x = object().Position().x;
  const float turned = (x - last_x_) / std::max(0.05f, wheel_radius) * 180 / std::numbers::pi_v<float>;
  last_x_ = x;
  if (turned == 0) return;
  for (const ObjectRef& w : wheels)
    if (SceneObject* o = w.get()) o->SetLocalEuler(o->LocalEuler() - Vec3{0, 0, turned});
}

namespace {
void RaiseOrders(SceneObject& o, int by) {
  if (auto* s = o.Get<SpriteRenderer>()) s->sorting_order += by;
  for (SceneObject* c : o.Children()) RaiseOrders(*c, by);
}
}  // namespace

void GarageBike::Riding(bool riding) {
  if (auto* button = object().Get<TapButton>()) button->enabled = !riding;
  RaiseOrders(object(), riding ? kRidingOrder : -kRidingOrder);
}

void GarageBike::ride() { kit::Run(*this, Ride(), "Ride"); }

void GarageBike::RollInNow() { kit::Run(*this, RollIn(), "RollIn"); }

Task GarageBike::Roll(float to_x) {
  const float time = std::fabs(to_x - object().Position().x) / kSpeed;
  kit::MoveTween(object(), {.x = to_x, .time = time});
  co_await Wait(time);
}

Task GarageBike::Ride() {
  Riding(true);
  kit::Play("bell_s");
  co_await Roll(kOut);
  object().SetPosition({-kOut, place.y, place.z});
  last_x_ = -kOut;  // the jump round the back is no roll
  co_await Roll(place.x);
  object().SetPosition(place);
  Riding(false);
}

Task GarageBike::RollIn() {
  Riding(true);
  object().SetPosition({kOut, place.y, place.z});
  last_x_ = kOut;
  kit::Play("roll_s");
  co_await Roll(place.x);
  object().SetPosition(place);
  kit::Play("bell_s");
  kit::Celebrate();
  Riding(false);
}

}  // namespace pw
