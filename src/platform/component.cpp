#include "platform/component.h"

#include <atomic>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/compiler.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw {

ObjectRef::ObjectRef(const SceneObject& object) : id_(object.Id()), world_(&object.world()) {}

SceneObject* ObjectRef::get() const { return world_ ? world_->objects().Get(id_) : nullptr; }

World& Component::world() const { return object_->world(); }

bool Component::CallHandler(std::string_view name) {
  const HandlerInfo* h = Class().FindHandler(name);
  if (!h) return false;
  // True means only that the name was found, whatever the handler then does.
  world().CallHandler(*this, *h);
  return true;
}

std::string CheckHandlerName(const Component& self, std::string_view field_name, const std::string& handler,
                             const ObjectRef& target, bool own_object_by_default) {
  if (handler.empty()) return {};
  // An empty target falls back to the component's own object only if the caller allows it; a named
  // target that no longer resolves gives null and passes, as there is nothing to check against.
  const SceneObject* to = target.Empty() ? (own_object_by_default ? &self.object() : nullptr) : target.get();
  if (!to) return {};
  std::string known;
  for (const auto& c : to->Components()) {
    if (c->Class().FindHandler(handler)) return {};
    for (const HandlerInfo& h : c->Class().handlers) {
      // Only the listing stops at about 300 characters; the outer loop goes on, since a later
      // component may still have the handler.
      if (known.size() > 300) break;
      known += (known.empty() ? "" : ", ") + std::string(h.name);
    }
  }
  // A name of 80 characters is shown as its first 57 and three dots, 60 in all.
  PW_GCC12_STRING_FALSE_POSITIVES_BEGIN
  std::string name = handler.size() > 60 ? handler.substr(0, 57) + "..." : handler;
  PW_GCC12_STRING_FALSE_POSITIVES_END
  return "field '" + std::string(field_name) + "': no component of '" + to->Name() + "' has a handler '" + name +
         "' (" + (known.empty() ? "it has no handlers" : "its handlers: " + known) + ")";
}

std::string_view KindClass(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Object: return {};
    case ObjectKind::TapButton: return "TapButton";
    case ObjectKind::HoldControl: return "HoldControl";
    case ObjectKind::Sound: return "SoundSource";
    case ObjectKind::Particles: return "ParticleEmitter";
    case ObjectKind::Sprite: return "SpriteRenderer";
    case ObjectKind::SpriteAnimation: return "SpriteAnimator";
    case ObjectKind::TriggerBox: return "BoxShape2D";
  }
  return {};
}

std::string_view KindWords(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Object: return "an object";
    case ObjectKind::TapButton: return "a tap button";
    case ObjectKind::HoldControl: return "a hold control";
    case ObjectKind::Sound: return "a sound";
    case ObjectKind::Particles: return "particles";
    case ObjectKind::Sprite: return "a sprite";
    case ObjectKind::SpriteAnimation: return "a sprite animation";
    case ObjectKind::TriggerBox: return "a trigger box";
  }
  return "an object";
}

uint32_t ClassInfo::NextNumber() {
  static std::atomic<uint32_t> next{0};
  return next++;
}

const HandlerInfo* ClassInfo::FindHandler(std::string_view handler) const {
  for (auto& h : handlers)
    if (h.name == handler) return &h;
  return nullptr;
}

const FieldInfo* ClassInfo::FindField(std::string_view field) const {
  for (auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

namespace field {

using nlohmann::json;

std::string Show(double number) {
  char buf[32];
  // Six significant digits without trailing zeros: 0.5 gives 0.5, and 1000000 gives 1e+06.
  std::snprintf(buf, sizeof buf, "%g", number);
  return buf;
}

// A number of the file as a double, if it is finite and not too large to use.
static bool Number(const json& v, double& out) {
  // Unsigned comes first because is_number_integer is also true for unsigned values:
  // 18446744073709551615 read as int64_t would become -1 and pass the range check.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(kMaxNumber)) return false;
    out = static_cast<double>(u);
    return true;
  }
  if (v.is_number_integer()) {
    int64_t n = v.get<int64_t>();
    if (n > static_cast<int64_t>(kMaxNumber) || n < -static_cast<int64_t>(kMaxNumber)) return false;
    out = static_cast<double>(n);
    return true;
  }
  if (!v.is_number_float()) return false;
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > kMaxNumber) return false;
  out = d;
  return true;
}

std::string Set(int& out, const json& v, FieldContext&) {
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return "a 32-bit integer";
    out = static_cast<int>(v.get<uint64_t>());
    return {};
  }
  if (v.is_number_integer()) {
    auto n = v.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return "a 32-bit integer";
    out = static_cast<int>(n);
    return {};
  }
  if (v.is_number_float()) {
    // Range first: turning a double beyond the integers into one is undefined.
    double d = v.get<double>();
    // A whole number written as a float is accepted: 3.0 gives 3, while 3.5 is refused.
    if (std::isfinite(d) && d >= INT32_MIN && d <= INT32_MAX && d == std::trunc(d)) {
      out = static_cast<int>(d);
      return {};
    }
  }
  return std::string(Expected<int>());
}

std::string Set(float& out, const json& v, FieldContext&) {
  double d;
  if (!Number(v, d)) return std::string(Expected<float>());
  out = static_cast<float>(d);
  return {};
}

std::string Set(bool& out, const json& v, FieldContext&) {
  if (!v.is_boolean()) return std::string(Expected<bool>());
  out = v.get<bool>();
  return {};
}

std::string Set(std::string& out, const json& v, FieldContext&) {
  if (!v.is_string()) return std::string(Expected<std::string>());
  out = v.get<std::string>();
  return {};
}

static bool NumberList(const json& v, size_t lo, size_t hi, float* out) {
  // The size is checked before any write, so hi must not exceed the length of out; entries the
  // list leaves out keep the caller's defaults.
  if (!v.is_array() || v.size() < lo || v.size() > hi) return false;
  for (size_t k = 0; k < v.size(); ++k) {
    double d;
    if (!Number(v[k], d)) return false;
    out[k] = static_cast<float>(d);
  }
  return true;
}

std::string Set(Vec3& out, const json& v, FieldContext&) {
  float f[3] = {0, 0, 0};  // a value given with two components gets z = 0
  if (!NumberList(v, 2, 3, f)) return std::string(Expected<Vec3>());
  out = {f[0], f[1], f[2]};
  return {};
}

std::string Set(Color& out, const json& v, FieldContext&) {
  // A colour of three numbers keeps alpha 1, so [1, 0, 0] is opaque red.
  float f[4] = {1, 1, 1, 1};
  if (!NumberList(v, 3, 4, f)) return std::string(Expected<Color>());
  for (float c : f)
    if (c < 0 || c > 1) return std::string(Expected<Color>());
  out = {f[0], f[1], f[2], f[3]};
  return {};
}

std::string Set(ObjectRef& out, const json& v, FieldContext& ctx) {
  if (v.is_null()) {
    out = {};
    return {};
  }
  if (!v.is_string()) return std::string(Expected<ObjectRef>());
  ObjectId id = ctx.ResolveObject(v.get<std::string>());
  if (id.Empty()) return "the name of an object in this scene, and there is no object named '" + v.get<std::string>() + "'";
  out = ObjectRef(ctx.world(), id);
  return {};
}

std::string Set(std::vector<ObjectRef>& out, const json& v, FieldContext& ctx) {
  if (!v.is_array()) return std::string(Expected<std::vector<ObjectRef>>());
  out.clear();
  for (auto& e : v) {
    // A null entry gives an empty reference and still takes its place, so positions in the list
    // match the file.
    ObjectRef r;
    if (auto err = Set(r, e, ctx); !err.empty()) return err;
    out.push_back(r);
  }
  return {};
}

std::string Set(std::vector<std::string>& out, const json& v, FieldContext&) {
  if (!v.is_array()) return std::string(Expected<std::vector<std::string>>());
  out.clear();
  for (auto& e : v) {
    if (!e.is_string()) return std::string(Expected<std::vector<std::string>>());
    out.push_back(e.get<std::string>());
  }
  return {};
}

std::string Set(std::vector<Vec3>& out, const json& v, FieldContext& ctx) {
  if (!v.is_array()) return std::string(Expected<std::vector<Vec3>>());
  out.clear();
  for (auto& e : v) {
    Vec3 p;
    // The point's own error is replaced by the words for the whole list.
    if (!Set(p, e, ctx).empty()) return std::string(Expected<std::vector<Vec3>>());
    out.push_back(p);
  }
  return {};
}

std::string Set(json& out, const json& v, FieldContext&) {
  out = v;
  return {};
}

}  // namespace field
}  // namespace pw
