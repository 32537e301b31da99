#include "stages/drag1.h"

#include <algorithm>

#include "platform/box_shape.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw {

int Notification::Add(std::function<void()> listener) {
  listeners_.push_back({next_id_, std::move(listener)});
  return next_id_++;
}

void Notification::Remove(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void Notification::Raise() {
  // A copy: a listener may add or remove listeners.
  std::vector<Entry> now = listeners_;
  for (const Entry& e : now) e.fn();
}

void Drag1::Awake() {
  if (!object().Get<BoxShape2D>()) object().Add<BoxShape2D>();
}

// The screen's left edge (screen x 0) at the pointer's height, on the z = 0 plane. Where exactly
// the left edge lies does not matter: the press keeps the offset to it.
Vec3 Drag1::PointerPoint() const {
  Vec3 p = world().GetSystem<PointerInput>().PointerWorld();
  return {-Camera::kMaxHalfWidth, p.y, 0};
}

void Drag1::OnPointerDown() {
  Vec3 at = object().Position();
  offset = at - PointerPoint();
  setPosOnUP = {at.x, at.y, 0};
  if (ActionDownEvent.HasListeners()) ActionDownEvent.Raise();
}

void Drag1::OnDrag() {
  object().SetPosition(PointerPoint() + offset);
  if (ActionMoveEvent.HasListeners()) ActionMoveEvent.Raise();
}

void Drag1::OnPointerUp() {
  object().SetPosition({setPosOnUP.x, setPosOnUP.y, 0});
  if (ActionUpEvent.HasListeners()) ActionUpEvent.Raise();
}

}  // namespace pw
