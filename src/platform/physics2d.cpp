#include "platform/physics2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <box2d/box2d.h>

#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw {

namespace {

// Boxes with an edge shorter than this (scene units) or nearly flat get no fixture: Box2D cannot
// make a polygon of them. That is below a hundredth of a unit, a sliver of a pixel on a phone.
constexpr float kMinEdge = 2 * b2_linearSlop;
// Farther than this from the centre of the world (or a box this large) has no body: far beyond
// the view, and well inside what Box2D's floats handle. The comparisons fail for NaN too.
constexpr float kMaxReach = 1e5f;
// A change of a corner by less than this (scene units) does not reshape the fixture; it absorbs
// the rounding of turning the corners into the body's frame.
constexpr float kReshapeTolerance = 1e-4f;

BoxShape2D* ShapeOf(b2Fixture* f) { return reinterpret_cast<BoxShape2D*>(f->GetUserData().pointer); }

class OnlyTriggerPairs : public b2ContactFilter {
 public:
  // Two solid boxes never meet (nothing here is simulated), and the boxes of one object never
  // meet each other.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    if (!a->IsSensor() && !b->IsSensor()) return false;
    return &ShapeOf(a)->object() != &ShapeOf(b)->object();
  }
};

class EntryCollector : public b2ContactListener {
 public:
  void BeginContact(b2Contact* c) override { begun.emplace_back(ShapeOf(c->GetFixtureA()), ShapeOf(c->GetFixtureB())); }
  std::vector<std::pair<BoxShape2D*, BoxShape2D*>> begun;
};

}  // namespace

struct TriggerSystem::Entry {
  BoxShape2D* shape = nullptr;
  b2Body* body = nullptr;
  b2Fixture* fixture = nullptr;  // none while the box has no area
  bool sensor = false;
  b2Vec2 corners[4];  // of the fixture, in the body's frame
  // What the last full sync made the body from (see Sync): while all of it stays the same, the
  // body already is what a sync would make it.
  bool kept = false;
  float seen_matrix[16];
  float seen_angle = 0;
  Vec3 seen_size, seen_offset;
  bool seen_trigger = false;
};

struct TriggerSystem::Impl {
  b2World physics{b2Vec2(0, 0)};
  OnlyTriggerPairs filter;
  EntryCollector collector;
  std::vector<Entry> entries;  // in the order the shapes woke
  // A body was made, moved, reshaped or removed since the last step: only then can a step find
  // an overlap that the last one did not.
  bool changed = false;

  void DestroyBody(Entry& e) {
    if (e.body) {
      physics.DestroyBody(e.body);
      changed = true;
    }
    e.body = nullptr;
    e.fixture = nullptr;
  }
};

TriggerSystem::TriggerSystem(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
  // Made first, pointer input takes its turn in the input phase before the trigger entries.
  world.GetSystem<PointerInput>();
  impl_->physics.SetContactFilter(&impl_->filter);
  impl_->physics.SetContactListener(&impl_->collector);
  // A sleeping pair is not tested; the bodies are moved by hand, so none may sleep.
  impl_->physics.SetAllowSleeping(false);
}

TriggerSystem::~TriggerSystem() = default;

void TriggerSystem::Track(BoxShape2D& shape) {
  auto& entries = impl_->entries;
  if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.shape == &shape; })) return;
  entries.push_back({});
  entries.back().shape = &shape;
}

void TriggerSystem::OnComponentRemoved(Component& c) {
  auto& entries = impl_->entries;
  auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.shape == &c; });
  if (it == entries.end()) return;
  impl_->DestroyBody(*it);
  entries.erase(it);
}

size_t TriggerSystem::BodyCount() const { return static_cast<size_t>(impl_->physics.GetBodyCount()); }

void TriggerSystem::Sync(Entry& e) {
  BoxShape2D& shape = *e.shape;
  if (shape.removed() || !shape.enabled || !shape.object().ActiveInHierarchy()) {
    impl_->DestroyBody(e);
    return;
  }
  // The body sits at the object's origin, turned like its x axis; the fixture holds what is left
  // of the transform (scale, mirroring, a parent's stretch), so a turn alone moves the body only.
  const Mat4& m = shape.object().WorldMatrix();
  // Most boxes stand still most frames: the same world matrix and box, and a body still where the
  // last sync put it and still at rest, would give the same body again. (The matrix is compared
  // bit for bit: what differs only there takes the full sync, which then changes nothing.)
  if (e.kept && e.body && shape.size == e.seen_size && shape.offset == e.seen_offset &&
      shape.trigger == e.seen_trigger && std::memcmp(m.m, e.seen_matrix, sizeof e.seen_matrix) == 0 &&
      e.body->GetPosition() == b2Vec2(m.m[12], m.m[13]) && e.body->GetAngle() == e.seen_angle &&
      e.body->GetLinearVelocity() == b2Vec2(0, 0) &&
      e.body->GetAngularVelocity() == 0 && (!e.fixture || e.sensor == shape.trigger))
    return;
  e.kept = false;
  b2Vec2 origin(m.m[12], m.m[13]);
  float angle = std::atan2(m.m[1], m.m[0]);
  b2Rot turn(angle);

  WorldBox2D box = shape.WorldBox();
  float ex = 2 * Length(box.half_x), ey = 2 * Length(box.half_y);
  float det = box.half_x.x * box.half_y.y - box.half_x.y * box.half_y.x;
  bool has_area = ex >= kMinEdge && ey >= kMinEdge && std::fabs(det) >= 0.01f * (ex * 0.5f) * (ey * 0.5f);

  b2Vec2 corners[4];
  const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  bool inside = std::isfinite(angle) && std::fabs(origin.x) <= kMaxReach && std::fabs(origin.y) <= kMaxReach;
  for (int k = 0; k < 4; ++k) {
    Vec3 w = box.center + box.half_x * signs[k][0] + box.half_y * signs[k][1];
    corners[k] = b2MulT(turn, b2Vec2(w.x, w.y) - origin);
    inside = inside && std::fabs(corners[k].x) <= kMaxReach && std::fabs(corners[k].y) <= kMaxReach;
  }
  // Box2D asserts on numbers it cannot handle; a box that a script has sent that far away (or to
  // infinity) simply takes part in nothing until it comes back.
  if (!inside) {
    impl_->DestroyBody(e);
    return;
  }

  if (!e.body) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.gravityScale = 0;
    def.position = origin;
    def.angle = angle;
    e.body = impl_->physics.CreateBody(&def);
    impl_->changed = true;
  }
  if (!has_area || (e.fixture && e.sensor != shape.trigger)) {
    if (e.fixture) {
      e.body->DestroyFixture(e.fixture);
      impl_->changed = true;
    }
    e.fixture = nullptr;
  }
  bool reshaped = false;
  if (has_area && !e.fixture) {
    reshaped = true;
    b2PolygonShape poly;
    poly.Set(corners, 4);
    poly.m_radius = 0;  // no skin: a trigger entry means the boxes themselves overlap
    b2FixtureDef fd;
    fd.shape = &poly;
    fd.isSensor = shape.trigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&shape);
    e.body->SetTransform(origin, angle);
    e.fixture = e.body->CreateFixture(&fd);
    e.sensor = shape.trigger;
    std::copy(corners, corners + 4, e.corners);
  } else if (has_area) {
    bool moved = false;
    for (int k = 0; k < 4; ++k)
      moved = moved || std::fabs(corners[k].x - e.corners[k].x) > kReshapeTolerance ||
              std::fabs(corners[k].y - e.corners[k].y) > kReshapeTolerance;
    if (moved) {
      reshaped = true;
      // Reshaped in place rather than made anew: a new fixture would end the overlaps it is in
      // and begin them again, a false entry every frame of a scale tween.
      auto* poly = static_cast<b2PolygonShape*>(e.fixture->GetShape());
      poly->Set(corners, 4);
      poly->m_radius = 0;
      std::copy(corners, corners + 4, e.corners);
    }
  }
  // Also brings the broad phase up to date with a reshaped fixture. A box that stands still and
  // keeps its shape is left alone: moving a body to where it is costs a broad-phase update.
  if (reshaped || e.body->GetPosition() != origin || e.body->GetAngle() != angle) {
    e.body->SetTransform(origin, angle);
    impl_->changed = true;
  }
  e.body->SetLinearVelocity(b2Vec2(0, 0));
  e.body->SetAngularVelocity(0);
  if (e.body->GetAngle() == angle) {  // (an angle the body would keep otherwise is not kept)
    e.kept = true;
    e.seen_angle = angle;
    std::copy(m.m, m.m + 16, e.seen_matrix);
    e.seen_size = shape.size;
    e.seen_offset = shape.offset;
    e.seen_trigger = shape.trigger;
  }
}

void TriggerSystem::Input() {
  if (world_.FrameFrozen()) return;  // nothing moves under a full-screen ad, and no entry is heard
  size_t fixtures = 0, triggers = 0;
  for (Entry& e : impl_->entries) {
    Sync(e);
    if (e.fixture) {
      ++fixtures;
      triggers += e.sensor;
    }
  }
  impl_->collector.begun.clear();
  // Two solid boxes never meet: without a trigger box and something for it to meet, or when no
  // box has changed since the last step, a step has nothing to find (and each step reads the
  // clock for the physics library's own profile). Boxes that moved meanwhile are paired up at
  // the next step that is made.
  if (triggers == 0 || fixtures < 2 || !impl_->changed) return;
  impl_->changed = false;
  impl_->physics.Step(std::max(world_.DeltaTime(), 0.0f), 1, 1);
  // Game code may move, disable or remove objects in its handlers: the entries of this step are
  // gathered first and delivered after.
  auto begun = std::move(impl_->collector.begun);
  impl_->collector.begun.clear();
  for (auto [a, b] : begun) {
    if (a->removed() || b->removed()) continue;
    SceneObject& oa = a->object();
    SceneObject& ob = b->object();
    if (oa.ActiveInHierarchy() && ob.ActiveInHierarchy()) Deliver(oa, ob);
    if (oa.ActiveInHierarchy() && ob.ActiveInHierarchy()) Deliver(ob, oa);
  }
}

void TriggerSystem::Deliver(SceneObject& to, SceneObject& other) {
  // Components added by a handler of this entry do not hear of it.
  const size_t n = to.Components().size();
  for (size_t k = 0; k < n && to.ActiveInHierarchy(); ++k) {
    Component* c = to.Components()[k].get();
    if (c->removed()) continue;
    world_.Guard(*c, "OnTriggerEnter2D", [c, &other] { c->OnTriggerEnter2D(other); });
  }
}

}  // namespace pw
