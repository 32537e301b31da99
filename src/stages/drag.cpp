#include "stages/drag.h"

#include "kit/tween.h"
#include "kit/verbs.h"
#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/touch_target.h"

namespace pw {

namespace {

// The one press position shared by the drag components of a world: it lives with the world, not
// in the process, so nothing of one world (or test) reaches the next.
struct DragShared : System {
  explicit DragShared(World&) {}
  Vec3 set_pos_on_up;  // z stays 0
};

constexpr int kHeldOrder = 10;  // a picked-up tool is drawn over the bicycle, also after a release

void ShowHints(const RepairTool& tool, bool shown) {
  for (std::string_view hint : tool.hints) {
    if (hint.empty()) continue;
    if (shown)
      kit::ShowHint(hint);
    else
      kit::HideHint(hint);
  }
}

// The tool's own sprite (not another object of the same name); a tool without one stops the step.
void SetOrder(SceneObject& tool, int order) {
  auto* sprite = tool.Get<SpriteRenderer>();
  if (!sprite) throw ScriptStop("tool '" + tool.Name() + "' has no SpriteRenderer");
  sprite->sorting_order = order;
}

}  // namespace

Vec3 Drag::setPosOnUP(World& world) { return world.GetSystem<DragShared>().set_pos_on_up; }

Vec3 Drag::PointerWorld(World& world) {
  Vec3 p = world.GetSystem<PointerInput>().PointerWorld();
  p.z = 0;  // the pointer lies in the plane of depth 0
  return p;
}

const RepairTool* Drag::Tool() const {
  for (const RepairTool& t : kRepairTools)
    if (object().Name() == t.name) return &t;
  return nullptr;
}

void Drag::OfferTouch(TouchOffers& offers) const {
  std::optional<Area> goal;
  if (Tool())
    if (SceneObject* area = world().objects().Find("rct2"))
      if (const auto* sprite = area->Get<SpriteRenderer>()) {
        const Bounds b = sprite->WorldBounds();
        goal = Area{b.min.x, b.min.y, b.max.x, b.max.y};
      }
  offers.Target(*this, TouchKind::kDrag, Readiness::kLive, false, goal);
}

void Drag::Awake() {
  if (object().Get<BoxShape2D>()) return;
  auto& box = object().Add<BoxShape2D>();
  if (const auto* sprite = object().Get<SpriteRenderer>()) box.size = sprite->size;
}

void Drag::OnPointerDown() {
  SceneObject& o = object();
  offset = o.Position() - PointerWorld(world());
  Vec3 at = o.Position();
  world().GetSystem<DragShared>().set_pos_on_up = {at.x, at.y, 0};
  if (const RepairTool* tool = Tool()) {
    // Picked up: the tool stands still and upright, over the bicycle, and its hints show.
    kit::PauseTweens(o);
    o.SetLocalEuler({0, 0, 0});
    kit::Play("pick_s");
    SetOrder(o, kHeldOrder);
    ShowHints(*tool, true);
  }
  if (ActionDownEvent.HasListeners()) ActionDownEvent.Raise();
}

void Drag::OnDrag() {
  SceneObject& o = object();
  Vec3 p = PointerWorld(world()) + offset;
  o.SetPosition(p);
  if (const RepairTool* tool = Tool()) {
    // Arrived when the tool itself (not the finger) is strictly inside the work area; the bounds
    // are read for every comparison, as the area could move.
    auto area = [] { return kit::Get<SpriteRenderer>("rct2").WorldBounds(); };
    if (p.x > area().min.x && p.x < area().max.x && p.y > area().min.y && p.y < area().max.y) {
      // Handed over once: no more pointer input and no release for this press.
      o.RemoveComponent(*this);
      if (auto* box = o.Get<BoxShape2D>()) o.RemoveComponent(*box);
      world().Emit([&](WorldListener& l) { l.OnDrag(o, "arrive"); });
      ShowHints(*tool, false);
      arrived.Raise();
    }
  }
  if (ActionMoveEvent.HasListeners()) ActionMoveEvent.Raise();
}

void Drag::OnPointerUp() {
  SceneObject& o = object();
  Vec3 back = world().GetSystem<DragShared>().set_pos_on_up;
  o.SetPosition({back.x, back.y, 0});
  if (const RepairTool* tool = Tool()) {
    // Let go short of the work area: back at rest, its pulse going on.
    kit::ResumeTweens(o);
    kit::Play("drop_s");
    SetOrder(o, kHeldOrder);
    ShowHints(*tool, false);
  }
  if (ActionUpEvent.HasListeners()) ActionUpEvent.Raise();
}

}  // namespace pw
