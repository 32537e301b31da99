#include "platform/component.h"

#include <nlohmann/json.hpp>

#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw {

SceneObject* ObjectRef::get() const {
  World* w = World::ActiveOrNull();
  return w ? w->Get(id) : nullptr;
}

World& Component::world() const { return object_->world(); }

bool Component::CallHandler(std::string_view name) {
  const HandlerInfo* h = Class().FindHandler(name);
  if (!h) return false;
  world().CallHandler(*this, *h);
  return true;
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

std::string Set(int& out, const json& v, FieldContext&) {
  if (v.is_number_integer() || v.is_number_unsigned()) {
    auto n = v.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return "a 32-bit integer";
    out = static_cast<int>(n);
    return {};
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (d == static_cast<double>(static_cast<int64_t>(d)) && d >= INT32_MIN && d <= INT32_MAX) {
      out = static_cast<int>(d);
      return {};
    }
  }
  return std::string(Expected<int>());
}

std::string Set(float& out, const json& v, FieldContext&) {
  if (!v.is_number()) return std::string(Expected<float>());
  out = v.get<float>();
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
  if (!v.is_array() || v.size() < lo || v.size() > hi) return false;
  for (size_t k = 0; k < v.size(); ++k) {
    if (!v[k].is_number()) return false;
    out[k] = v[k].get<float>();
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
  out.id = id;
  return {};
}

std::string Set(std::vector<ObjectRef>& out, const json& v, FieldContext& ctx) {
  if (!v.is_array()) return std::string(Expected<std::vector<ObjectRef>>());
  out.clear();
  for (auto& e : v) {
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
