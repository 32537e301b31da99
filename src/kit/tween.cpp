#include "kit/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kit/verbs.h"
#include "platform/scene_object.h"

namespace pw::kit {

namespace {

// A pass ends in the first frame at or after its end; this absorbs the rounding of summed
// 1/60 s steps (the same slack as the world's waits), far below a frame.
constexpr double kSlack = 1e-5;
// A path tween starts from the path's first point when the object already stands there (closer
// than this, in scene units); otherwise the object's position becomes the first point.
constexpr float kSamePoint = 1e-4f;
// Records are made in blocks so that their addresses never change while handlers start tweens.
constexpr size_t kChunkSize = 256;

// The property a tween sets, from its kind and space.
enum class Property : uint8_t { LocalPosition, Position, LocalScale, LocalEuler, Euler };

Property PropertyOf(TweenKind kind, bool local) {
  switch (kind) {
    case TweenKind::Move:
    case TweenKind::Path:
      return local ? Property::LocalPosition : Property::Position;
    case TweenKind::Rotate:
      return local ? Property::LocalEuler : Property::Euler;
    case TweenKind::Scale:
    case TweenKind::ShakeScale:
      break;
  }
  return Property::LocalScale;
}

// A world position or angle on an object without a parent is its local one: the common case goes
// straight to the inline setter.
inline void Write(SceneObject& o, Property property, Vec3 v) {
  switch (property) {
    case Property::LocalPosition: return o.SetLocalPosition(v);
    case Property::Position: return o.Parent() ? o.SetPosition(v) : o.SetLocalPosition(v);
    case Property::LocalScale: return o.SetLocalScale(v);
    case Property::LocalEuler: return o.SetLocalEuler(v);
    case Property::Euler: return o.Parent() ? o.SetEuler(v) : o.SetLocalEuler(v);
  }
}

// A pass ends in the first frame with elapsed + kSlack >= duration (in double). The update takes
// the progress p = elapsed / duration it works out anyway and makes that exact test only once p
// reaches kMayEnd. For a pass of at least kShortPass no elapsed time below that passes the exact
// test: elapsed >= duration - kSlack gives p >= 1 - kSlack / kShortPass less three roundings of
// float, above kMayEnd. Shorter passes (and those of no real length) make the exact test every
// frame (Running::kShort).
constexpr float kShortPass = 0.01f;  // seconds
constexpr float kMayEnd = 0.998f;
static_assert(kMayEnd < (1 - kSlack / kShortPass) * (1 - 4.0 / (1 << 24)), "the quick test must not skip an end");

// Path tweens are moves for the conflict rule.
TweenKind ConflictGroup(TweenKind k) { return k == TweenKind::Path ? TweenKind::Move : k; }

// A point on a uniform Catmull-Rom spline through `pts`, whose first and last entries are the
// extra control points; u in [0, 1] is shared evenly among the segments, not by their length.
Vec3 SplinePoint(const std::vector<Vec3>& pts, float u) {
  const int sections = static_cast<int>(pts.size()) - 3;
  if (sections <= 0) return pts[1];
  const float x = u * static_cast<float>(sections);
  const int seg = std::min(static_cast<int>(std::floor(x)), sections - 1);
  const float v = x - static_cast<float>(seg);
  const Vec3 a = pts[seg], b = pts[seg + 1], c = pts[seg + 2], d = pts[seg + 3];
  const float v2 = v * v, v3 = v2 * v;
  return ((a * -1 + b * 3 - c * 3 + d) * v3 + (a * 2 - b * 5 + c * 4 - d) * v2 + (c - a) * v + b * 2) * 0.5f;
}

}  // namespace

// --- the script's arguments --------------------------------------------------------------

void TweenArgs::Assign(const TweenParams& p) {
  count_ = 0;
  auto add = [this](Key key, Vec3 number = {}, int code = 0, ObjectId object = {}) {
    entries_[count_++] = Entry{key, number, code, object};
  };
  if (p.x) add(Key::X, {*p.x, 0, 0});
  if (p.y) add(Key::Y, {*p.y, 0, 0});
  if (p.z) add(Key::Z, {*p.z, 0, 0});
  if (p.to) add(Key::To, *p.to);
  if (p.time != 1) add(Key::Time, {p.time, 0, 0});
  if (p.speed) add(Key::Speed, {*p.speed, 0, 0});
  if (p.delay != 0) add(Key::Delay, {p.delay, 0, 0});
  if (p.ease != Ease::Linear) add(Key::Ease, {}, static_cast<int>(p.ease));
  if (p.loop != Loop::None) add(Key::Loop, {}, static_cast<int>(p.loop));
  if (p.local) add(Key::Local, {}, 1);
  if (!p.on_complete.empty()) add(Key::OnComplete);
  on_complete_.assign(p.on_complete);
  if (!p.on_complete_target.Empty()) add(Key::Target, {}, 0, p.on_complete_target);
  if (!p.path.empty()) add(Key::Path);
  path_.assign(p.path);
  if (p.amount != Vec3{}) add(Key::Amount, p.amount);
}

bool operator==(const TweenArgs& a, const TweenArgs& b) {
  if (a.count_ != b.count_) return false;
  for (int k = 0; k < a.count_; ++k)
    if (!(a.entries_[k] == b.entries_[k])) return false;
  // Texts are empty unless their entry is there.
  return a.on_complete_ == b.on_complete_ && a.path_ == b.path_;
}

// --- records -----------------------------------------------------------------------------

// One tween's record: what starting, beginning, the end of a pass and the conflict rule read.
// The update itself reads the tween's entry in running_ instead.
struct TweenRunner::Tween {
  SceneObject* object = nullptr;  // cleared from the lists in OnObjectRemoved before it goes
  Setup* setup = nullptr;
  Vec3 from, to;       // start and end value, fixed when the tween begins
  float duration = 0;  // seconds per pass
  uint32_t slot = 0;   // index of its entry in running_
  TweenKind kind = TweenKind::Move;
  Property property = Property::Position;
  Ease ease = Ease::Linear;
  Loop loop = Loop::None;
  bool local : 1 = false;  // reads and sets the local position or rotation
  bool begun : 1 = false;  // start and end are fixed; counts as running for the conflict rule
  bool dead : 1 = false;   // ended; its record goes back to the pool at the next update
};

// The rest of a tween: read when it starts, begins and ends a pass. Its strings and vectors keep
// their buffers when the record is reused.
struct TweenRunner::Setup {
  Tween* next = nullptr;  // the next tween on the same object, or the next free record
  TweenArgs args;
  Vec3 target;       // the targets given, by axis
  bool given[3] = {};
  float time = 1;
  float speed = 0;  // 0: none given
  float delay = 0;
  double wait = 0;  // seconds of delay left
  ObjectId handler_target;
  Vec3 amount;
  std::vector<Vec3> points;  // the named path as the scene has it, copied at the start call
  std::vector<Vec3> spline;  // fixed at begin: mirrored extra point, the path, mirrored extra point
};

struct TweenRunner::Chunk {
  Tween tweens[kChunkSize];
  Setup setups[kChunkSize];
};

// Everything one frame of a moving, scaling or turning tween reads and writes, 48 bytes per tween,
// walked front to back in start order. The rest of the tween stays in its record.
struct TweenRunner::Running {
  // `mode`: the ease in bits 0-3, the property in bits 4-6, the flags above. Entries of equal mode
  // are updated by one loop made for that ease and property; any flag sends an entry to the
  // general path instead.
  static constexpr uint16_t kDead = 1 << 8;  // ended; skipped until the next compaction
  static constexpr uint16_t kPaused = 1 << 9;
  static constexpr uint16_t kWaiting = 1 << 10;  // in its delay (the first, or between loop passes)
  static constexpr uint16_t kSpecial = 1 << 11;  // a shake or a path: not a line between two values
  // A pass shorter than kShortPass (or of no real length): its end is tested exactly every frame.
  static constexpr uint16_t kShort = 1 << 12;
  static constexpr uint16_t kFlags = 0xff00;
  static constexpr uint16_t ModeOf(Ease e, Property p) {
    return static_cast<uint16_t>(static_cast<unsigned>(e) | static_cast<unsigned>(p) << 4);
  }

  SceneObject* object = nullptr;
  double elapsed = 0;       // seconds into the current pass
  Vec3 from, delta;         // start value and end - start, fixed when the tween begins
  float inv_duration = 0;   // 1 / duration: the update multiplies
  uint16_t mode = 0;
  bool reverse = false;     // on the way back of a ping-pong

  Ease Easing() const { return static_cast<Ease>(mode & 0xf); }
  Property Sets() const { return static_cast<Property>(mode >> 4 & 0x7); }
};

namespace {

using Running = TweenRunner::Running;

// One frame of an entry that is under way and flagged with nothing: false when its pass may end
// this frame (its elapsed time already counted), which the caller takes out of line.
inline bool StepStraight(Running& e, double dt, Ease ease, Property property) {
  // An inactive object's tweens stand still. The flag sits on a cache line of the object that the
  // write below touches anyway.
  SceneObject& o = *e.object;
  if (!o.ActiveInHierarchy()) return true;
  const double elapsed = e.elapsed + dt;
  e.elapsed = elapsed;
  float p = static_cast<float>(elapsed) * e.inv_duration;
  if (p >= kMayEnd) [[unlikely]] return false;
  if (e.reverse) p = 1 - p;  // the forward curve played backwards
  Write(o, property, e.from + e.delta * kit::Apply(ease, p));
  return true;
}

// A run of neighbouring entries of one ease and property, the curve and the setter inlined: one
// call for all of them instead of a choice of curve and setter per tween. Stops at the end of the
// run or where StepStraight does. Runs no game code.
// How many entries ahead a run asks for an object's memory: in a long run of thousands of tweens
// the objects lie apart on the heap, and the run would otherwise wait on each one in turn. (Not
// worth its instructions for entries taken one at a time.)
constexpr std::ptrdiff_t kPrefetchAhead = 8;

template <Ease E, Property P>
Running* UpdateRun(Running* e, Running* end, double dt) {
  constexpr uint16_t mode = Running::ModeOf(E, P);
  for (; e != end && e->mode == mode; ++e) {
    if (end - e > kPrefetchAhead) __builtin_prefetch(e[kPrefetchAhead].object, 1);
    if (!StepStraight(*e, dt, E, P)) break;
  }
  return e;
}

using RunUpdater = Running* (*)(Running*, Running*, double);
constexpr size_t kProperties = 5;

template <size_t... I>
constexpr std::array<RunUpdater, sizeof...(I)> MakeRunUpdaters(std::index_sequence<I...>) {
  return {&UpdateRun<static_cast<Ease>(I / kProperties), static_cast<Property>(I % kProperties)>...};
}
// By ease x kProperties + property.
constexpr auto kRunUpdaters = MakeRunUpdaters(std::make_index_sequence<kEaseTable.size() * kProperties>{});

}  // namespace

TweenRunner::TweenRunner(World& world) : world_(world) {
  static_assert(sizeof(Running) == 48, "what every frame reads of a tween stays small");
  static_assert(kEaseTable.size() <= 16 && kProperties <= 8, "ease and property share a mode's low byte");
  static_assert(static_cast<size_t>(Property::Euler) + 1 == kProperties, "a run updater for every property");
}
TweenRunner::~TweenRunner() = default;

TweenRunner::Tween& TweenRunner::Allocate() {
  if (!free_) {
    chunks_.push_back(std::make_unique<Chunk>());
    Chunk& c = *chunks_.back();
    for (size_t k = kChunkSize; k-- > 0;) {
      c.tweens[k].setup = &c.setups[k];
      c.setups[k].next = free_;
      free_ = &c.tweens[k];
    }
  }
  Tween& t = *free_;
  Setup* s = t.setup;
  free_ = s->next;
  t = Tween{};
  t.setup = s;
  s->next = nullptr;
  return t;
}

void TweenRunner::Release(Tween& t) {
  t.object = nullptr;
  t.setup->next = free_;
  free_ = &t;
}

TweenRunner::ObjectTweens* TweenRunner::ListOf(const SceneObject& object) {
  const ObjectId id = object.Id();
  if (id.index >= by_object_.size()) by_object_.resize(id.index + 1);
  ObjectTweens& list = by_object_[id.index];
  if (list.generation != id.generation) list = {id.generation, nullptr, nullptr};
  return &list;
}

const TweenRunner::ObjectTweens* TweenRunner::ListOf(const SceneObject& object) const {
  const ObjectId id = object.Id();
  if (id.index >= by_object_.size()) return nullptr;
  const ObjectTweens& list = by_object_[id.index];
  return list.generation == id.generation ? &list : nullptr;
}

void TweenRunner::Unlink(Tween& t) {
  ObjectTweens& list = *ListOf(*t.object);
  Tween* prev = nullptr;
  for (Tween* o = list.first; o; prev = o, o = o->setup->next) {
    if (o != &t) continue;
    (prev ? prev->setup->next : list.first) = t.setup->next;
    if (list.last == &t) list.last = prev;
    t.setup->next = nullptr;
    return;
  }
}

// The record and its entry are ended; both stay until the next update (see Compact).
void TweenRunner::MarkDead(Tween& t) {
  t.dead = true;
  --live_;
  running_[t.slot].mode |= Running::kDead;
  ++dead_entries_;
}

void TweenRunner::Kill(Tween& t) {
  if (t.dead) return;
  MarkDead(t);
  Unlink(t);
}

// Drops the entries of ended tweens, keeping the start order, and pools their records. Only
// when they make up a quarter of the entries: until then the update skips them for the price of
// a flag test, and a tween ending now and then does not make every frame move every entry.
void TweenRunner::Compact() {
  size_t w = 0;
  for (size_t k = 0; k < running_.size(); ++k) {
    Running& e = running_[k];
    if (e.mode & Running::kDead) {
      if (records_[k]) Release(*records_[k]);
      continue;
    }
    if (w != k) {
      running_[w] = e;
      records_[w] = records_[k];
      records_[w]->slot = static_cast<uint32_t>(w);
    }
    ++w;
  }
  running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(w), running_.end());
  records_.resize(w);
  dead_entries_ = 0;
}

// --- starting ----------------------------------------------------------------------------

void TweenRunner::Start(TweenKind kind, SceneObject& object, const TweenParams& params) {
  const std::vector<Vec3>* path = nullptr;
  if (kind == TweenKind::Path) {
    path = world_.scenes().FindPath(params.path);
    if (!path || path->empty()) {
      world_.Warn("path tween of '" + object.Name() + "': the scene has no path named '" + std::string(params.path) +
                  "'; the object does not move");
      return;
    }
  }
  Tween& t = Allocate();
  Setup& s = *t.setup;
  t.object = &object;
  t.kind = kind;
  t.ease = params.ease;
  t.loop = params.loop;
  t.local = params.local && kind != TweenKind::Scale && kind != TweenKind::ShakeScale;
  t.property = PropertyOf(kind, t.local);
  s.args.Assign(params);
  s.target = params.to.value_or(Vec3{});
  for (int a = 0; a < 3; ++a) s.given[a] = params.to.has_value();
  const std::optional<float>* axes[3] = {&params.x, &params.y, &params.z};
  for (int a = 0; a < 3; ++a)
    if (axes[a]->has_value()) {
      s.target[a] = **axes[a];
      s.given[a] = true;
    }
  s.time = params.time;
  s.speed = params.speed && *params.speed > 0 ? *params.speed : 0;
  s.delay = params.delay;
  s.handler_target = params.on_complete_target;
  s.amount = params.amount;
  if (path) s.points.assign(path->begin(), path->end());

  ObjectTweens& list = *ListOf(object);
  (list.last ? list.last->setup->next : list.first) = &t;
  list.last = &t;
  ++live_;

  // Appended: the entries stay in start order, which decides who writes last and whose
  // completion handler runs first.
  t.slot = static_cast<uint32_t>(running_.size());
  Running& e = running_.emplace_back();
  records_.push_back(&t);
  e.object = &object;
  // (An ease outside the table is applied as the identity, as kit::Apply does.)
  const bool known_ease = static_cast<size_t>(t.ease) < kEaseTable.size();
  e.mode = Running::ModeOf(known_ease ? t.ease : Ease::Linear, t.property);
  if (kind == TweenKind::ShakeScale || kind == TweenKind::Path) e.mode |= Running::kSpecial;

  if (params.delay > 0) {
    e.mode |= Running::kWaiting;
    s.wait = params.delay;
  } else if (!Begin(t)) {
    Kill(t);
    running_.pop_back();  // still the last entry: Begin starts nothing
    records_.pop_back();
    --dead_entries_;
    Release(t);
  }
}

// The conflict rule, then the start and end values and the duration. False: the tween is dropped.
bool TweenRunner::Begin(Tween& t) {
  SceneObject& object = *t.object;
  Setup& s = *t.setup;
  // Among the other tweens of the object, in start order, the first running one of the same kind
  // decides: the same call keeps the older one in charge (paused or not), another call replaces it.
  for (Tween* o = ListOf(object)->first; o; o = o->setup->next) {
    if (o == &t || !o->begun || ConflictGroup(o->kind) != ConflictGroup(t.kind)) continue;
    if (o->setup->args == s.args) return false;
    Kill(*o);
    break;
  }

  auto with_targets = [&s](Vec3 v) {
    for (int a = 0; a < 3; ++a)
      if (s.given[a]) v[a] = s.target[a];
    return v;
  };
  switch (t.kind) {
    case TweenKind::Move:
      t.from = t.local ? object.LocalPosition() : object.Position();
      t.to = with_targets(t.from);
      break;
    case TweenKind::Scale:
      t.from = object.LocalScale();
      t.to = with_targets(t.from);
      break;
    case TweenKind::Rotate: {
      // The current angle c is read in [0, 360); the end angle is the target g moved by one turn
      // towards c when they lie more than half a turn apart: 0 -> 500 ends at 140, 0 -> -1500 at
      // -1140, 306 -> -54 at 306 (no turn).
      t.from = t.local ? object.LocalEuler() : object.Euler();
      const Vec3 g = with_targets(t.from);
      for (int a = 0; a < 3; ++a) {
        const float d = g[a] - t.from[a];
        t.to[a] = d < -180 ? g[a] + 360 : (d > 180 ? g[a] - 360 : g[a]);
      }
      break;
    }
    case TweenKind::ShakeScale:
      t.from = t.to = object.LocalScale();
      break;
    case TweenKind::Path: {
      const Vec3 here = t.local ? object.LocalPosition() : object.Position();
      s.spline.clear();
      s.spline.push_back({});
      if (Length(here - s.points.front()) > kSamePoint) s.spline.push_back(here);
      s.spline.insert(s.spline.end(), s.points.begin(), s.points.end());
      s.spline.push_back({});
      const size_t n = s.spline.size();
      if (n == 3) {  // a single point: the object goes there and stays
        s.spline[0] = s.spline[2] = s.spline[1];
      } else {
        s.spline[0] = s.spline[1] * 2 - s.spline[2];
        s.spline[n - 1] = s.spline[n - 2] * 2 - s.spline[n - 3];
      }
      t.from = s.spline[1];
      t.to = s.spline[n - 2];
      break;
    }
  }
  Running& e = running_[t.slot];
  e.from = t.from;
  e.delta = t.to - t.from;
  // A speed gives the duration from the straight-line distance between start and end.
  const bool by_speed = s.speed > 0 && t.kind != TweenKind::ShakeScale;
  const float duration = by_speed ? Length(t.to - t.from) / s.speed : s.time;
  t.duration = duration;
  if (duration >= kShortPass)
    e.mode &= ~Running::kShort;
  else
    e.mode |= Running::kShort;
  e.inv_duration = duration > 0 ? 1 / duration : 0;
  e.elapsed = 0;
  e.mode &= ~Running::kWaiting;
  t.begun = true;
  return true;
}

// --- advancing ---------------------------------------------------------------------------

// One frame of the tween at `slot`, of any kind and state but ended or paused, on an active
// object. LateUpdate has the common case (a straight line, under way) inline; this is the rest.
// A completion handler may run, which may start tweens: entries may then have moved in memory.
void TweenRunner::Advance(size_t slot, double dt) {
  Running& e = running_[slot];
  if (e.mode & Running::kWaiting) {
    EndDelay(*records_[slot], dt);
    return;
  }
  e.elapsed += dt;
  AdvanceCounted(slot);
}

// The rest of the frame once its time is counted in elapsed.
void TweenRunner::AdvanceCounted(size_t slot) {
  Running& e = running_[slot];
  Tween& t = *records_[slot];
  if (e.elapsed + kSlack >= t.duration) {
    EndPass(t);
    return;
  }
  float p = static_cast<float>(e.elapsed) * e.inv_duration;
  if (e.reverse) p = 1 - p;  // the forward curve played backwards
  if (e.mode & Running::kSpecial) {
    ApplyShakeOrPath(t, p);
    return;
  }
  Write(*e.object, e.Sets(), e.from + e.delta * kit::Apply(e.Easing(), p));
}

// Counts the delay down. When it has passed, the tween begins (if this was its first delay) and
// is set for the part of the frame past the delay.
void TweenRunner::EndDelay(Tween& t, double dt) {
  Setup& s = *t.setup;
  s.wait -= dt;
  if (s.wait > kSlack) return;
  running_[t.slot].mode &= ~Running::kWaiting;
  if (!t.begun && !Begin(t)) {
    Kill(t);
    return;
  }
  running_[t.slot].elapsed = std::max(0.0, -s.wait) - dt;
  Advance(t.slot, dt);
}

void TweenRunner::ApplyShakeOrPath(Tween& t, float p) {
  if (t.kind == TweenKind::ShakeScale) {
    // Linear in time, whatever the easing: the offsets shrink to nothing at the end of a pass.
    const float k = 1 - p;
    Vec3 v = t.from;
    for (int a = 0; a < 3; ++a) {
      const float r = std::fabs(t.setup->amount[a]) * k;
      if (r > 0) v[a] += world_.random().Range(-r, r);
    }
    t.object->SetLocalScale(v);
  } else {
    const float f = std::clamp(kit::Apply(t.ease, p), 0.0f, 1.0f);
    Write(*t.object, t.property, SplinePoint(t.setup->spline, f));
  }
}

void TweenRunner::EndPass(Tween& t) {
  Setup& s = *t.setup;
  SceneObject& object = *t.object;
  Running& e = running_[t.slot];
  Write(object, t.property, e.reverse ? t.from : t.to);
  switch (t.loop) {
    case Loop::None:
      Kill(t);
      break;
    case Loop::Loop:
      Write(object, t.property, t.from);
      e.elapsed = 0;
      if (s.delay > 0) {
        e.mode |= Running::kWaiting;
        s.wait = s.delay;
      }
      break;
    case Loop::PingPong:
      e.reverse = !e.reverse;
      e.elapsed = 0;
      break;
  }
  // Last, as the handler may start, pause or remove tweens (this one too). The record stays put
  // until the next update, so the name stays valid during the call.
  if (!s.args.OnComplete().empty()) {
    const ObjectId target = s.handler_target.Empty() ? object.Id() : s.handler_target;
    if (SceneObject* o = world_.objects().Get(target)) o->SendHandler(s.args.OnComplete());
  }
}

void TweenRunner::LateUpdate() {
  if (dead_entries_ > 0 && dead_entries_ * 4 >= running_.size()) Compact();
  const double dt = world_.DeltaTime();
  // Tweens started during this loop (by completion handlers) are appended past `n` and first
  // advance next frame. Game code (a completion handler) only runs out of line, in Advance and
  // AdvanceCounted; after them the entries are reached again by index, as new ones may have moved
  // them in memory.
  const size_t n = running_.size();
  for (size_t k = 0; k < n;) {
    Running& e = running_[k];
    if (e.mode & Running::kFlags) [[unlikely]] {
      if (e.mode & Running::kDead) {
        if (records_[k]) {
          Release(*records_[k]);
          records_[k] = nullptr;
        }
        ++k;
        continue;
      }
      // An object removed this frame still has its tweens until the frame ends.
      if (!(e.mode & Running::kPaused) && e.object->ActiveInHierarchy()) Advance(k, dt);
    } else if (k + 1 < n && running_[k + 1].mode == e.mode) {
      // The run of entries from k with this ease and property, up to one whose pass may end.
      Running* const first = running_.data();
      const uint16_t mode = e.mode;
      const RunUpdater update = kRunUpdaters[(mode & 0xf) * kProperties + (mode >> 4)];
      k = static_cast<size_t>(update(first + k, first + n, dt) - first);
      if (k == n || first[k].mode != mode) continue;
      AdvanceCounted(k);
    } else if (StepStraight(e, dt, e.Easing(), e.Sets())) {
      ++k;  // alone of its kind here: not worth a call
      continue;
    } else {
      AdvanceCounted(k);
    }
    // Went out of line: a tween that ended here gives its record back at once.
    Running& after = running_[k];
    if ((after.mode & Running::kDead) && records_[k]) {
      Release(*records_[k]);
      records_[k] = nullptr;
    }
    ++k;
  }
}

void TweenRunner::OnObjectRemoved(SceneObject& object) {
  const ObjectId id = object.Id();
  if (id.index >= by_object_.size()) return;
  ObjectTweens& list = by_object_[id.index];
  if (list.generation != id.generation) return;
  for (Tween* t = list.first; t;) {
    Tween* next = t->setup->next;
    t->setup->next = nullptr;
    MarkDead(*t);
    t = next;
  }
  list.first = list.last = nullptr;
}

// --- pause, resume, remove, queries ------------------------------------------------------

void TweenRunner::Pause(SceneObject& object) {
  for (Tween* t = ListOf(object)->first; t; t = t->setup->next) running_[t->slot].mode |= Running::kPaused;
}

void TweenRunner::Resume(SceneObject& object) {
  for (Tween* t = ListOf(object)->first; t; t = t->setup->next) running_[t->slot].mode &= ~Running::kPaused;
}

void TweenRunner::RemoveFirst(SceneObject& object) {
  if (Tween* t = ListOf(object)->first) Kill(*t);
}

int TweenRunner::Count(const SceneObject& object) const {
  int n = 0;
  if (const ObjectTweens* list = ListOf(object))
    for (Tween* t = list->first; t; t = t->setup->next) ++n;
  return n;
}

int TweenRunner::Count(const SceneObject& object, TweenKind kind) const {
  int n = 0;
  if (const ObjectTweens* list = ListOf(object))
    for (Tween* t = list->first; t; t = t->setup->next) n += t->kind == kind;
  return n;
}

int TweenRunner::PausedCount(const SceneObject& object) const {
  int n = 0;
  if (const ObjectTweens* list = ListOf(object))
    for (Tween* t = list->first; t; t = t->setup->next) n += (running_[t->slot].mode & Running::kPaused) != 0;
  return n;
}

void TweenRunner::Move(SceneObject& o, const TweenParams& p) { Start(TweenKind::Move, o, p); }
void TweenRunner::Scale(SceneObject& o, const TweenParams& p) { Start(TweenKind::Scale, o, p); }
void TweenRunner::Rotate(SceneObject& o, const TweenParams& p) { Start(TweenKind::Rotate, o, p); }
void TweenRunner::ShakeScale(SceneObject& o, const TweenParams& p) { Start(TweenKind::ShakeScale, o, p); }
void TweenRunner::Path(SceneObject& o, const TweenParams& p) { Start(TweenKind::Path, o, p); }

// --- the verbs ---------------------------------------------------------------------------

static TweenRunner& RunnerOf(SceneObject& o) { return o.world().GetSystem<TweenRunner>(); }

void MoveTween(SceneObject& o, const TweenParams& p) { RunnerOf(o).Move(o, p); }
void ScaleTween(SceneObject& o, const TweenParams& p) { RunnerOf(o).Scale(o, p); }
void RotateTween(SceneObject& o, const TweenParams& p) { RunnerOf(o).Rotate(o, p); }
void ShakeScaleTween(SceneObject& o, const TweenParams& p) { RunnerOf(o).ShakeScale(o, p); }
void PathTween(SceneObject& o, const TweenParams& p) { RunnerOf(o).Path(o, p); }
void PauseTweens(SceneObject& o) { RunnerOf(o).Pause(o); }
void ResumeTweens(SceneObject& o) { RunnerOf(o).Resume(o); }
void RemoveFirstTween(SceneObject& o) { RunnerOf(o).RemoveFirst(o); }

void MoveTween(std::string_view name, const TweenParams& p) { MoveTween(Find(name), p); }
void ScaleTween(std::string_view name, const TweenParams& p) { ScaleTween(Find(name), p); }
void RotateTween(std::string_view name, const TweenParams& p) { RotateTween(Find(name), p); }
void ShakeScaleTween(std::string_view name, const TweenParams& p) { ShakeScaleTween(Find(name), p); }
void PathTween(std::string_view name, const TweenParams& p) { PathTween(Find(name), p); }
void PauseTweens(std::string_view name) { PauseTweens(Find(name)); }
void ResumeTweens(std::string_view name) { ResumeTweens(Find(name)); }
void RemoveFirstTween(std::string_view name) { RemoveFirstTween(Find(name)); }

}  // namespace pw::kit
