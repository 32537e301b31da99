#pragma once
// The component base and the class table beside each component class.
//
// A component class lists its handlers, its step sequences and its scene-file fields once, in a
// static Bind function next to the class:
//
//   class compress : public pw::Component {
//    public:
//     PW_COMPONENT(compress)
//     static void Bind(pw::ClassBuilder<compress>& c) {
//       c.Handler("push", &compress::push).Sequence("W8", &compress::W8).Field("count", &compress::count);
//     }
//     ...
//   };
//
// Tap buttons, completion handlers, "start sequence by name", delayed calls and the scene loader
// all read that one table.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/compiler.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/task.h"

namespace pw {

class SceneObject;
class World;
class Component;
class DrawList;
class AssetSink;
class TouchOffers;

// Thrown by a script step that cannot go on (a named object that is not there). The engine
// catches it where it called the handler, sequence or hook, writes the line to the log, and
// carries on with everything else.
struct ScriptStop : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A reference from a component to a scene object, set in the scene file by the object's name.
// It keeps the world the object lives in, so it needs no current world to resolve, and goes empty
// when the object is removed.
class ObjectRef {
 public:
  ObjectRef() = default;  // names no object
  explicit ObjectRef(const SceneObject& object);
  ObjectRef(World& world, ObjectId id) : id_(id), world_(&world) {}

  ObjectId Id() const { return id_; }
  // Nothing was named (a reference to a removed object is not empty, it only finds nothing).
  bool Empty() const { return id_.Empty(); }
  SceneObject* get() const;
  explicit operator bool() const { return get() != nullptr; }
  SceneObject* operator->() const { return get(); }

 private:
  ObjectId id_;
  World* world_ = nullptr;
};

// What the scene loader offers a field setter: object names resolve among the objects of the
// scene file being loaded and the objects that survive loads, in the world it loads into.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  virtual ObjectId ResolveObject(std::string_view name) = 0;
  virtual World& world() = 0;
};

struct FieldInfo {
  std::string_view name;
  std::string_view expected;  // what a scene file must write, for refusal messages
  // Sets the field from a scene-file value; returns an empty string or what is wrong.
  std::function<std::string(Component&, const nlohmann::json&, FieldContext&)> set;
};

struct HandlerInfo {
  std::string_view name;
  std::function<void(Component&)> call;      // a plain handler, or
  std::function<Task(Component&)> sequence;  // a step sequence, started by name when called
  // The handler takes the child out of the game (a link, the store) or asks the grown-ups' gate
  // first: a button that calls it is no way forward for a child.
  bool leaves = false;
  bool awaited = false;  // a script waits for it (ClassBuilder::Awaited): a scene's button calls it
  // The handler is the way forward (a screen's play, the end screen's replay, a stage's next):
  // where several buttons answer at once, a child going on through the factory takes this one.
  bool forward = false;
  // The handler leads off the factory's round, to a scene aside (the garage's door).
  bool aside = false;
};

// What a script needs of a scene object it names: that it is there, or that it carries a
// component of a kind (a tap button, a sound...). Declared in the class table, checked when a
// scene file with the class is loaded.
enum class ObjectKind { Object, TapButton, HoldControl, Sound, Particles, Sprite, SpriteAnimation, TriggerBox };
struct ObjectUse {
  std::string_view object;
  ObjectKind kind;
};
// The component class an object of that kind carries ("TapButton"; empty for any object), and the
// words a refusal uses ("a tap button").
std::string_view KindClass(ObjectKind kind);
std::string_view KindWords(ObjectKind kind);

struct ClassInfo {
  std::string_view name;
  std::function<std::unique_ptr<Component>()> make;
  // The class has a per-frame hook of its own: only such components are visited each frame.
  bool has_update = false;
  // The class has a Draw of its own: only such components are asked when the draw list is built.
  bool draws = false;
  // The class writes its presses to the trace itself (tap, hold): no plain drag lines for its object.
  bool traces_own_press = false;
  // The class has an OfferTouch of its own: only such components are asked what a finger can do.
  bool offers_touch = false;
  // The class has an OfferHint of its own: only such components are asked where a hint points.
  bool offers_hint = false;
  std::vector<HandlerInfo> handlers;
  std::vector<FieldInfo> fields;
  // How many components of the class one scene file may hold (trigger boxes, emitters: each costs
  // every frame, some of them per pair); 0 = no limit of its own.
  size_t max_per_scene = 0;
  // Checks run once a whole scene file is loaded (a handler name against its target's classes);
  // each returns what is wrong, starting with the field, or "".
  std::vector<std::function<std::string(const Component&)>> checks;
  // The scene objects the class's scripts name (not those made at run time, nor optional ones).
  std::vector<ObjectUse> uses;

  const HandlerInfo* FindHandler(std::string_view handler) const;
  const FieldInfo* FindField(std::string_view field) const;

  // Whether a component of this class is a `other` (the same class, or one derived from it).
  // `cast` answers for a component of this class the first time a pair is asked; the answer is
  // kept, so finding a component by its type costs a pointer compare instead of a dynamic_cast
  // with its name compares.
  bool IsA(const ClassInfo& other, const Component& c, bool (*cast)(const Component&)) const {
    if (this == &other) return true;
    const uint32_t k = other.number_;
    if (k < is_a_.size() && is_a_[k] != kNotAsked) return is_a_[k] == kYes;
    const bool yes = cast(c);
    if (k >= is_a_.size()) is_a_.resize(k + 1, kNotAsked);
    is_a_[k] = yes ? kYes : kNo;
    return yes;
  }

  ClassInfo() : number_(NextNumber()) {}

 private:
  // Every class table gets a number of its own, so the answers are kept by that number.
  static uint32_t NextNumber();
  enum Answer : uint8_t { kNotAsked, kYes, kNo };
  uint32_t number_;
  mutable std::vector<Answer> is_a_;
};

// Field types a scene file can set, with the words a refusal uses. Every number from a file is
// finite and at most kMaxNumber in size before it is used: nothing later can overflow a float or
// turn a huge value into an integer.
namespace field {
constexpr double kMaxNumber = 1e6;

std::string Set(int& out, const nlohmann::json& v, FieldContext&);
std::string Set(float& out, const nlohmann::json& v, FieldContext&);
std::string Set(bool& out, const nlohmann::json& v, FieldContext&);
std::string Set(std::string& out, const nlohmann::json& v, FieldContext&);
std::string Set(Vec3& out, const nlohmann::json& v, FieldContext&);
std::string Set(Color& out, const nlohmann::json& v, FieldContext&);
std::string Set(ObjectRef& out, const nlohmann::json& v, FieldContext&);
std::string Set(std::vector<ObjectRef>& out, const nlohmann::json& v, FieldContext&);
std::string Set(std::vector<std::string>& out, const nlohmann::json& v, FieldContext&);
std::string Set(std::vector<Vec3>& out, const nlohmann::json& v, FieldContext&);
std::string Set(nlohmann::json& out, const nlohmann::json& v, FieldContext&);

std::string Show(double number);  // 5000, 0.5: the shortest words for a range bound

template <class T> constexpr std::string_view Expected();
template <> constexpr std::string_view Expected<int>() { return "an integer"; }
template <> constexpr std::string_view Expected<float>() { return "a number from -1000000 to 1000000"; }
template <> constexpr std::string_view Expected<bool>() { return "true or false"; }
template <> constexpr std::string_view Expected<std::string>() { return "a text"; }
template <> constexpr std::string_view Expected<Vec3>() { return "[x, y] or [x, y, z], each from -1000000 to 1000000"; }
template <> constexpr std::string_view Expected<Color>() { return "[r, g, b] or [r, g, b, a], each 0 to 1"; }
template <> constexpr std::string_view Expected<ObjectRef>() { return "the name of an object"; }
template <> constexpr std::string_view Expected<std::vector<ObjectRef>>() { return "a list of object names"; }
template <> constexpr std::string_view Expected<std::vector<std::string>>() { return "a list of texts"; }
template <> constexpr std::string_view Expected<std::vector<Vec3>>() { return "a list of [x, y, z] points (each number from -1000000 to 1000000)"; }
template <> constexpr std::string_view Expected<nlohmann::json>() { return "a JSON value"; }
}  // namespace field

// What HandlerOn checks: "" when some component of the target has the handler (or nothing is
// named, or there is no target to call).
std::string CheckHandlerName(const Component& self, std::string_view field_name, const std::string& handler,
                             const ObjectRef& target, bool own_object_by_default);

// Continues the owner's sequences that wait for `handler` (Scheduler::ContinueWaiting).
bool ContinueWaiting(Component& owner, std::string_view handler);

template <class C>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  ClassBuilder& Handler(std::string_view name, void (C::*fn)()) {
    info_.handlers.push_back({name, [fn](Component& c) { (static_cast<C&>(c).*fn)(); }, {}});
    return *this;
  }
  // A handler that a script waits for (`co_await kit::On("push")`): calling it by name (a tap
  // button, a hold control, a drag) continues the component's sequence waiting for it, at once;
  // with none waiting the call does nothing.
  ClassBuilder& Awaited(std::string_view name) {
    info_.handlers.push_back({name, [name](Component& c) { ContinueWaiting(c, name); }, {}});
    info_.handlers.back().awaited = true;
    return *this;
  }
  // The handler added last leaves the game or asks the grown-ups' gate (HandlerInfo::leaves).
  ClassBuilder& Leaves() {
    info_.handlers.back().leaves = true;
    return *this;
  }
  // The handler added last is the way forward (HandlerInfo::forward).
  ClassBuilder& Forward() {
    info_.handlers.back().forward = true;
    return *this;
  }
  // The handler added last leads off the round, to a scene aside (HandlerInfo::aside).
  ClassBuilder& Aside() {
    info_.handlers.back().aside = true;
    return *this;
  }
  ClassBuilder& Sequence(std::string_view name, Task (C::*fn)()) {
    info_.handlers.push_back({name, {}, [fn](Component& c) { return (static_cast<C&>(c).*fn)(); }});
    return *this;
  }
  // A handler that runs `call(component)`: a row of a table bound with its own values, so no
  // forwarder is written per row.
  template <class F>
    requires std::is_invocable_r_v<void, F, C&>
  ClassBuilder& Handler(std::string_view name, F call) {
    info_.handlers.push_back({name, [call](Component& c) { call(static_cast<C&>(c)); }, {}});
    return *this;
  }
  // A sequence made by `make(component)`: a row of a table bound with its own values
  // (`[code](painting& p) { return p.Colour(code); }`), so no forwarder is written per row.
  template <class F>
    requires std::is_invocable_r_v<Task, F, C&>
  ClassBuilder& Sequence(std::string_view name, F make) {
    info_.handlers.push_back({name, {}, [make](Component& c) { return make(static_cast<C&>(c)); }});
    return *this;
  }
  template <class T>
  ClassBuilder& Field(std::string_view name, T C::*member) {
    info_.fields.push_back({name, field::Expected<T>(),
                            [member](Component& c, const nlohmann::json& v, FieldContext& ctx) {
                              return field::Set(static_cast<C&>(c).*member, v, ctx);
                            }});
    return *this;
  }
  // A number field with a range of its own (counts, rates): a file value outside [lo, hi] is
  // refused with the range in the words.
  template <class T>
    requires(std::is_same_v<T, int> || std::is_same_v<T, float>)
  ClassBuilder& Field(std::string_view name, T C::*member, T lo, T hi) {
    info_.fields.push_back({name, field::Expected<T>(),
                            [member, lo, hi](Component& c, const nlohmann::json& v, FieldContext& ctx) {
                              T value{};
                              PW_GCC12_STRING_FALSE_POSITIVES_BEGIN
                              if (auto err = field::Set(value, v, ctx); !err.empty() || value < lo || value > hi)
                                return std::string(std::is_same_v<T, int> ? "an integer" : "a number") + " from " +
                                       field::Show(lo) + " to " + field::Show(hi);
                              PW_GCC12_STRING_FALSE_POSITIVES_END
                              static_cast<C&>(c).*member = value;
                              return std::string();
                            }});
    return *this;
  }
  // The text field `field_name` names a handler of the object that `target` refers to (its own
  // object when the scene sets no target and `own_object_by_default`); checked at load against
  // the class tables of that object's components, so a misspelt name is refused, not silent.
  ClassBuilder& HandlerOn(std::string_view field_name, std::string C::*handler, ObjectRef C::*target,
                          bool own_object_by_default) {
    info_.checks.push_back([=](const Component& c) {
      const C& self = static_cast<const C&>(c);
      return CheckHandlerName(c, field_name, self.*handler, self.*target, own_object_by_default);
    });
    return *this;
  }
  // The scripts of the class name the object `object`, of that kind: a scene file with a component
  // of the class and without such an object is refused at load.
  ClassBuilder& Uses(std::string_view object, ObjectKind kind = ObjectKind::Object) {
    info_.uses.push_back({object, kind});
    return *this;
  }
  template <class Names>
  ClassBuilder& UsesEach(const Names& objects, ObjectKind kind = ObjectKind::Object) {
    for (std::string_view object : objects)
      if (!object.empty()) info_.uses.push_back({object, kind});
    return *this;
  }
  // The class's presses reach the trace as its own lines (taps, holds), not as plain drags.
  ClassBuilder& TracesOwnPress() {
    info_.traces_own_press = true;
    return *this;
  }
  // At most `n` components of this class in one scene file.
  ClassBuilder& MaxPerScene(size_t n) {
    info_.max_per_scene = n;
    return *this;
  }
  // A field whose scene-file value needs checks of its own (a table of clips): the member
  // function parses the value into the component and returns what is wrong, or "".
  ClassBuilder& Field(std::string_view name, std::string_view expected,
                      std::string (C::*set)(const nlohmann::json&)) {
    info_.fields.push_back({name, expected, [set](Component& c, const nlohmann::json& v, FieldContext&) {
                              return (static_cast<C&>(c).*set)(v);
                            }});
    return *this;
  }

 private:
  ClassInfo& info_;
};

template <class C>
[[gnu::noinline]] ClassInfo MakeClassInfo() {
  ClassInfo i;
  i.name = C::kClassName;
  i.make = [] { return std::make_unique<C>(); };
  i.has_update = !std::is_same_v<decltype(&C::Update), void (Component::*)()>;
  i.draws = !std::is_same_v<decltype(&C::Draw), void (Component::*)(DrawList&) const>;
  i.offers_touch = !std::is_same_v<decltype(&C::OfferTouch), void (Component::*)(TouchOffers&) const>;
  i.offers_hint = !std::is_same_v<decltype(&C::OfferHint), void (Component::*)(TouchOffers&) const>;
  ClassBuilder<C> b(i);
  C::Bind(b);
  return i;
}

// Made once, on first use; asked for at every lookup of a component by type, so it stays small
// enough to be inlined (the table is made out of line).
template <class C>
inline const ClassInfo& ClassOf() {
  static const ClassInfo info = MakeClassInfo<C>();
  return info;
}

class Component;

// The component as a T, or nullptr: for a component class with a class table, by the class
// tables; for any other type by dynamic_cast.
template <class T>
T* As(Component* c);
template <class T>
const T* As(const Component* c);

#define PW_COMPONENT(ClassName)                                             \
  static constexpr std::string_view kClassName = #ClassName;                \
  const ::pw::ClassInfo& Class() const override { return ::pw::ClassOf<ClassName>(); }

class Component {
 public:
  virtual ~Component() = default;
  virtual const ClassInfo& Class() const = 0;

  // Hooks. Awake runs when the component joins the world (for a scene's components, when the
  // scene is loaded, before any start of that scene); OnEnable when it joins an active object and
  // whenever its object becomes active again; Start once, before the object's next frame update;
  // Update once a frame while the object is active.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}

  // Another object's 2D trigger shape started to overlap this object's trigger shape.
  virtual void OnTriggerEnter2D(SceneObject& /*other*/) {}
  // The primary pointer went down on this object's hit shape; then a drag step every frame while
  // it stays down; then the release, wherever it happens.
  virtual void OnPointerDown() {}
  virtual void OnDrag() {}
  virtual void OnPointerUp() {}
  // The press ended without a release (the object went inactive mid-press): forget it.
  virtual void CancelPress() {}

  // What the component answers for itself, so that no list of component types is kept elsewhere.
  // Draw adds what it shows this frame (asked only while its object is active in the hierarchy);
  // ListAssets names every image and sound file it uses, for the art check at load and the loaders.
  virtual void Draw(DrawList& /*list*/) const {}
  virtual void ListAssets(AssetSink& /*sink*/) const {}
  // What a finger can do with its object now, and where a hint points (touch_target.h); asked
  // only while its object is active in the hierarchy, the hints only of an asker that reads them.
  virtual void OfferTouch(TouchOffers& /*offers*/) const {}
  virtual void OfferHint(TouchOffers& /*offers*/) const {}

  // The class table, kept from when the component was added (no virtual call).
  const ClassInfo& Info() const { return info_ ? *info_ : Class(); }

  SceneObject& object() const { return *object_; }
  World& world() const;
  bool removed() const { return removed_; }

  // Calls a handler of this component's table by name: a plain handler runs now, a step sequence
  // starts by name. Returns false if the class has no such handler.
  bool CallHandler(std::string_view name);

 private:
  friend class World;
  friend class Scheduler;
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  const ClassInfo* info_ = nullptr;
  uint64_t serial_ = 0;  // the world's count of added components when this one was added
  bool awake_ = false;
  bool started_ = false;
  bool removed_ = false;
  bool dying_ = false;  // goes in the removal being made now
};

template <class T>
const T* As(const Component* c) {
  if constexpr (requires { T::kClassName; }) {
    constexpr auto cast = [](const Component& x) { return dynamic_cast<const T*>(&x) != nullptr; };
    return c->Info().IsA(ClassOf<T>(), *c, +cast) ? static_cast<const T*>(c) : nullptr;
  } else {
    return dynamic_cast<const T*>(c);
  }
}

template <class T>
T* As(Component* c) {
  return const_cast<T*>(As<T>(static_cast<const Component*>(c)));
}

}  // namespace pw
