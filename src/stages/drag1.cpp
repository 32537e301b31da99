#include "stages/drag1.h"

#include "platform/box_shape.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/touch_target.h"
#include "platform/world.h"

namespace pw {

namespace {

struct Drag1Shared : System {
  explicit Drag1Shared(World&) {}
  Vec3 set_pos_on_up;
};

}  // namespace

Vec3 Drag1::setPosOnUP(World& world) { return world.GetSystem<Drag1Shared>().set_pos_on_up; }

void Drag1::Awake() {
  if (!object().Get<BoxShape2D>()) object().Add<BoxShape2D>();
}

// The screen's left edge (screen x 0) at the pointer's height, on the z = 0 plane. Where exactly
// the left edge lies does not matter: the press keeps the offset to it.
Vec3 Drag1::PointerPoint() const {
  Vec3 p = world().GetSystem<PointerInput>().PointerWorld();
  return {-Camera::kMaxHalfWidth, p.y, 0};
}

void Drag1::OfferTouch(TouchOffers& offers) const { offers.Target(*this, TouchKind::kDrag, Readiness::kLive); }

void Drag1::OnPointerDown() {
  Vec3 at = object().Position();
  offset = at - PointerPoint();
  world().GetSystem<Drag1Shared>().set_pos_on_up = {at.x, at.y, 0};
  if (ActionDownEvent.HasListeners()) ActionDownEvent.Raise();
}

void Drag1::OnDrag() {
  object().SetPosition(PointerPoint() + offset);
  if (ActionMoveEvent.HasListeners()) ActionMoveEvent.Raise();
}

void Drag1::OnPointerUp() {
  object().SetPosition(setPosOnUP(world()));
  if (ActionUpEvent.HasListeners()) ActionUpEvent.Raise();
}

}  // namespace pw
