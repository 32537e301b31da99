#include "platform/input.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/box_shape.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/touch_target.h"
#include "platform/world.h"

namespace pw {

PointerInput::PointerInput(World& world) : world_(world) {}

void PointerInput::Press(int pointer_id, Vec3 world) { queue_.push_back({PointerPhase::kDown, pointer_id, world}); }
void PointerInput::Move(int pointer_id, Vec3 world) { queue_.push_back({PointerPhase::kMove, pointer_id, world}); }
void PointerInput::Release(int pointer_id, Vec3 world) { queue_.push_back({PointerPhase::kUp, pointer_id, world}); }

namespace {

// Calls `f(shape)` for each shape a touch can land on, in the order a hit test weighs them
// (creation order, so that among equal sorting orders the later object wins).
template <class F>
void EachHitCandidate(const World& world, F&& f) {
  for (Component* c : world.HitShapes()) {
    auto* shape = static_cast<BoxShape2D*>(c);
    if (shape->removed() || !shape->enabled) continue;
    const SceneObject& o = shape->object();
    if (!o.ActiveInHierarchy() || o.PendingRemoval()) continue;
    f(shape);
  }
}

// The sorting order a shape's object is drawn at.
int DrawnOrder(const BoxShape2D& shape) {
  const SpriteRenderer* sprite = shape.object().Get<SpriteRenderer>();
  return sprite ? sprite->sorting_order : 0;
}

}  // namespace

BoxShape2D* PointerInput::HitTest(Vec3 p) const {
  BoxShape2D* best = nullptr;
  int best_order = 0;
  EachHitCandidate(world_, [&](BoxShape2D* shape) {
    if (!shape->Contains(p)) return;
    const int order = DrawnOrder(*shape);
    if (best && order < best_order) return;
    best = shape;
    best_order = order;
  });
  return best;
}

std::vector<PointerInput::HitCandidate> PointerInput::HitCandidates() const {
  std::vector<HitCandidate> candidates;
  EachHitCandidate(world_, [&](BoxShape2D* shape) { candidates.push_back({shape, DrawnOrder(*shape)}); });
  return candidates;
}

BoxShape2D* PointerInput::HitTest(Vec3 p, const std::vector<HitCandidate>& candidates) {
  BoxShape2D* best = nullptr;
  int best_order = 0;
  for (const HitCandidate& c : candidates) {
    if (!c.shape->Contains(p)) continue;
    if (!best || c.order >= best_order) {
      best = c.shape;
      best_order = c.order;
    }
  }
  return best;
}

namespace {

// How far the point lies outside the box, when it lies within the box's reach (inside the box:
// 0); nullopt beyond the reach, for a box without one, and for a box of no area (a hidden object).
std::optional<float> ReachDistance(const BoxShape2D& shape, Vec3 p) {
  if (!(shape.reach > 0)) return std::nullopt;
  const Area a = AreaOf(shape);
  if (a.Empty()) return std::nullopt;
  const float dx = std::max({a.x0 - p.x, 0.0f, p.x - a.x1}), dy = std::max({a.y0 - p.y, 0.0f, p.y - a.y1});
  if (dx > shape.reach || dy > shape.reach) return std::nullopt;
  return std::hypot(dx, dy);
}

bool Answers(const BoxShape2D* shape) { return shape && AnswersPress(shape->object()); }

}  // namespace

BoxShape2D* PointerInput::PressTarget(Vec3 p) const {
  const std::vector<HitCandidate> candidates = HitCandidates();
  BoxShape2D* hit = HitTest(p, candidates);
  // A press on a target of its own (a button whose turn has not come) stays its own: that button
  // answers it, or nothing does.
  if (hit && TargetReadiness(hit->object())) return hit;
  // Nothing reaches through what lies in front of it (a card over the screen, a dim backdrop).
  int in_front = 0;
  for (const HitCandidate& c : candidates)
    if (c.shape == hit) in_front = c.order;
  BoxShape2D* nearest = nullptr;
  float best = 0;
  for (const HitCandidate& c : candidates) {
    if (hit && c.order < in_front) continue;
    const std::optional<float> d = ReachDistance(*c.shape, p);
    if (!d || (nearest && *d >= best) || !Answers(c.shape) || !LooksShown(c.shape->object())) continue;
    nearest = c.shape;
    best = *d;
  }
  return nearest ? nearest : hit;
}

bool PointerInput::Over(const SceneObject& object, Vec3 p) const {
  BoxShape2D* hit = HitTest(p);
  if (hit && &hit->object() == &object) return true;
  if (hit && TargetReadiness(hit->object())) return false;
  for (auto& c : object.Components())
    if (auto* shape = As<BoxShape2D>(c.get()); shape && !shape->removed() && shape->enabled && ReachDistance(*shape, p))
      return true;
  return false;
}

SceneObject* PointerInput::PressedObject() const { return down_ ? world_.objects().Get(pressed_object_) : nullptr; }

// A component whose object is to be removed at the end of the frame is as good as removed.
bool PointerInput::Alive(const Component* c) {
  return c && !c->removed() && !c->object().PendingRemoval() && c->object().ActiveInHierarchy();
}

void PointerInput::Input() {
  const bool down_before = down_;
  const uint64_t serial_before = press_serial_;
  std::vector<PointerEvent> events;
  events.swap(queue_);  // game code may queue events for the next frame
  for (const PointerEvent& e : events) {
    switch (e.phase) {
      case PointerPhase::kDown:
        if (down_) break;  // a second finger while the first is down
        down_ = true;
        primary_ = e.pointer;
        position_ = e.world;
        ++press_serial_;
        BeginPress();
        break;
      case PointerPhase::kMove:
        if (down_ && e.pointer != primary_) break;
        position_ = e.world;
        break;
      case PointerPhase::kUp:
        if (!down_ || e.pointer != primary_) break;
        position_ = e.world;
        down_ = false;
        EndPress();
        break;
    }
  }
  DropLost();
  // A drag step in every frame the press was already down and still is; the frames of the press
  // and of the release have none.
  if (!down_before || !down_ || press_serial_ != serial_before) return;
  for (size_t k = 0; k < receivers_.size(); ++k) {
    Component* c = receivers_[k];
    if (!Alive(c)) continue;
    world_.Guard(*c, "OnDrag", [c] { c->OnDrag(); });
  }
}

void PointerInput::BeginPress() {
  receivers_.clear();
  pressed_object_ = {};
  pressed_shape_ = nullptr;
  traced_ = false;
  BoxShape2D* hit = PressTarget(position_);
  // A touch in vain: nothing under it, or within reach of it, answers a press now (touch_target.h).
  if (!Answers(hit)) world_.Emit([&](WorldListener& l) { l.OnMiss(position_); });
  if (!hit) return;
  SceneObject& o = hit->object();
  pressed_object_ = o.Id();
  pressed_shape_ = hit;
  // Controls that trace their own presses (taps, holds) leave out the plain drag lines.
  traced_ = true;
  for (auto& c : o.Components())
    if (!c->removed()) {
      receivers_.push_back(c.get());
      if (c->Info().traces_own_press) traced_ = false;
    }
  if (traced_) world_.Emit([&](WorldListener& l) { l.OnDrag(o, "down"); });
  // Index loop over the list as it was: entries go null if a component is removed meanwhile.
  for (size_t k = 0; k < receivers_.size(); ++k) {
    Component* c = receivers_[k];
    if (!Alive(c)) continue;
    world_.Guard(*c, "OnPointerDown", [c] { c->OnPointerDown(); });
  }
}

void PointerInput::EndPress() {
  DropLost();
  if (traced_ && Alive(pressed_shape_))
    world_.Emit([&](WorldListener& l) { l.OnDrag(pressed_shape_->object(), "up"); });
  for (size_t k = 0; k < receivers_.size(); ++k) {
    Component* c = receivers_[k];
    if (!Alive(c)) continue;
    world_.Guard(*c, "OnPointerUp", [c] { c->OnPointerUp(); });
  }
  receivers_.clear();
  pressed_shape_ = nullptr;
  traced_ = false;
}

void PointerInput::DropLost() {
  if (pressed_shape_ && !Alive(pressed_shape_)) pressed_shape_ = nullptr;
  for (Component*& c : receivers_) {
    if (!c || Alive(c)) continue;
    // Switched off mid-press: the controls forget the press without a release.
    if (!c->removed()) c->CancelPress();
    c = nullptr;
  }
}

void PointerInput::OnComponentRemoved(Component& c) {
  if (pressed_shape_ == &c) pressed_shape_ = nullptr;
  for (Component*& r : receivers_)
    if (r == &c) r = nullptr;
}

}  // namespace pw
