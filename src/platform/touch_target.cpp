#include "platform/touch_target.h"

#include <algorithm>
#include <cmath>

#include "platform/box_shape.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace pw {

namespace {

// A drag is also held, and a hold also begins with a press: the strongest says what the object is.
int Strength(TouchKind kind) { return kind == TouchKind::kDrag ? 2 : kind == TouchKind::kHold ? 1 : 0; }

void Gather(const SceneObject& o, TouchOffers& offers) {
  for (const auto& c : o.Components())
    if (c->Info().offers_touch && !c->removed()) c->OfferTouch(offers);
}

// What the class tables say of the handler a press calls on `on`.
void Mark(TouchTarget& t, const SceneObject& on, std::string_view handler) {
  for (const auto& c : on.Components())
    if (const HandlerInfo* h = c->Info().FindHandler(handler)) {
      t.leaves = t.leaves || h->leaves;
      t.forward = t.forward || h->forward;
      t.aside = t.aside || h->aside;
    }
}

// The target the object's offers make, as a finger finds it in the view: none when no offer
// answers now, or its box is off, unseen, out of view or behind something.
std::optional<TouchTarget> Listed(SceneObject& o, const TouchOffers& offers, const Area& view,
                                  const PointerInput& input) {
  const TouchOffers::Offer* best = nullptr;
  for (const TouchOffers::Offer& offer : offers.Offers())
    if (offer.readiness == Readiness::kLive && (!best || Strength(offer.kind) > Strength(best->kind))) best = &offer;
  if (!best) return std::nullopt;
  auto* shape = o.Get<BoxShape2D>();
  if (!shape || !shape->enabled || !LooksShown(o)) return std::nullopt;
  TouchTarget t;
  t.box = AreaOf(*shape);
  t.seen = t.box.Clip(view);
  if (t.seen.Empty()) return std::nullopt;  // off the screen: no finger reaches it
  t.middle = shape->WorldBox().center;
  // Something else lies in front of its middle (another box of its own is no other thing).
  const BoxShape2D* front = input.HitTest(t.middle);
  if (!front || &front->object() != &o) return std::nullopt;
  t.object = &o;
  t.kind = best->kind;
  t.goal = best->goal;
  for (const TouchOffers::Offer& offer : offers.Offers()) {
    if (offer.readiness != Readiness::kLive) continue;
    t.leaves = t.leaves || offer.leaves;
    if (offer.calls) Mark(t, *offer.calls, offer.handler);
  }
  return t;
}

}  // namespace

Area Area::Clip(const Area& to) const {
  return {std::max(x0, to.x0), std::max(y0, to.y0), std::min(x1, to.x1), std::min(y1, to.y1)};
}

Area AreaOf(const BoxShape2D& box) {
  const WorldBox2D b = box.WorldBox();
  const float ex = std::fabs(b.half_x.x) + std::fabs(b.half_y.x), ey = std::fabs(b.half_x.y) + std::fabs(b.half_y.y);
  return {b.center.x - ex, b.center.y - ey, b.center.x + ex, b.center.y + ey};
}

Area ViewOf(const Camera& camera) {
  const float hw = camera.HalfWidth(), hh = camera.HalfHeight();
  return {camera.center.x - hw, camera.center.y - hh, camera.center.x + hw, camera.center.y + hh};
}

namespace {

// The offers of one object at a time, kept from one ask to the next so that asking allocates
// nothing once warm (no offer asks for targets itself).
TouchOffers& Scratch() {
  thread_local TouchOffers offers;
  offers.Clear();
  return offers;
}

// The targets of the objects `which` takes (all, without it), in the list's order; a hint that a
// target's own offer gives (a stand-in shows where it leads) goes to `hints`, if asked.
std::vector<TouchTarget> Gathered(World& world, const Camera& camera,
                                  const std::function<bool(const SceneObject&)>* which, TouchOffers* hints) {
  const Area view = ViewOf(camera);
  const PointerInput& input = world.GetSystem<PointerInput>();
  std::vector<TouchTarget> targets;
  TouchOffers& offers = Scratch();
  // Only the objects with a component that makes a target are asked, in the order they were made;
  // the list holds an object's components side by side.
  const std::vector<Component*>& offerers = world.TouchOfferers();
  for (size_t k = 0; k < offerers.size();) {
    SceneObject& o = offerers[k]->object();
    size_t end = k + 1;
    while (end < offerers.size() && &offerers[end]->object() == &o) ++end;
    const size_t first = k;
    k = end;
    if (!o.ActiveInHierarchy() || o.PendingRemoval() || (which && !(*which)(o))) continue;
    offers.Clear();
    for (size_t j = first; j < end; ++j)
      if (!offerers[j]->removed()) offerers[j]->OfferTouch(offers);
    if (hints) {
      for (const SceneObject* h : offers.HintedObjects()) hints->HintOn(*h);
      for (Vec3 at : offers.HintedPlaces()) hints->HintAt(at);
    }
    if (std::optional<TouchTarget> t = Listed(o, offers, view, input)) targets.push_back(*t);
  }
  return targets;
}

}  // namespace

std::vector<TouchTarget> TouchTargetsOf(World& world, const Camera& camera,
                                        const std::function<bool(const SceneObject&)>& which) {
  return Gathered(world, camera, &which, nullptr);
}

std::vector<TouchTarget> TouchTargets(World& world, const Camera& camera, Hints hints) {
  TouchOffers offers;
  std::vector<TouchTarget> targets = Gathered(world, camera, nullptr, hints == Hints::kMarked ? &offers : nullptr);
  if (hints == Hints::kLeftOut) return targets;
  for (const Component* c : world.HintGivers()) {
    const SceneObject& o = c->object();
    if (!c->removed() && o.ActiveInHierarchy() && !o.PendingRemoval()) c->OfferHint(offers);
  }
  for (const SceneObject* o : offers.HintedObjects())
    for (TouchTarget& t : targets)
      if (t.object == o) t.hinted = true;
  for (Vec3 place : offers.HintedPlaces()) {
    TouchTarget* nearest = nullptr;
    float best = kHintReach;
    for (TouchTarget& t : targets) {
      const Vec3 m = t.middle;
      if (const float d = std::hypot(place.x - m.x, place.y - m.y); d < best) best = d, nearest = &t;
    }
    if (nearest) nearest->hinted = true;
  }
  return targets;
}

std::optional<TouchTarget> TouchTargetOf(World& world, const Camera& camera, SceneObject& object) {
  if (!object.ActiveInHierarchy() || object.PendingRemoval()) return std::nullopt;
  TouchOffers& offers = Scratch();
  Gather(object, offers);
  return Listed(object, offers, ViewOf(camera), world.GetSystem<PointerInput>());
}

std::optional<TouchTarget> FirstTouchTarget(World& world, const Camera& camera,
                                            const std::function<bool(const SceneObject&)>& which) {
  const std::vector<Component*>& offerers = world.TouchOfferers();
  for (size_t k = 0; k < offerers.size(); ++k) {
    SceneObject& o = offerers[k]->object();
    if (k > 0 && &offerers[k - 1]->object() == &o) continue;  // the object's other components
    if (!which(o)) continue;
    if (std::optional<TouchTarget> t = TouchTargetOf(world, camera, o)) return t;
  }
  return std::nullopt;
}

const TouchTarget* TargetOf(const std::vector<TouchTarget>& targets, const SceneObject* object) {
  for (const TouchTarget& t : targets)
    if (t.object == object) return &t;
  return nullptr;
}

std::optional<Readiness> TargetReadiness(const SceneObject& object) {
  TouchOffers offers;
  Gather(object, offers);
  if (offers.Offers().empty()) return std::nullopt;
  Readiness r = Readiness::kWaiting;
  for (const TouchOffers::Offer& offer : offers.Offers()) {
    if (offer.readiness == Readiness::kLive) return Readiness::kLive;
    if (offer.readiness == Readiness::kBusy) r = Readiness::kBusy;
  }
  return r;
}

bool AnswersPress(const SceneObject& object) { return TargetReadiness(object) == Readiness::kLive; }

bool OffersDrag(const SceneObject& object) {
  TouchOffers offers;
  Gather(object, offers);
  for (const TouchOffers::Offer& offer : offers.Offers())
    if (offer.kind == TouchKind::kDrag && offer.readiness == Readiness::kLive) return true;
  return false;
}

}  // namespace pw
