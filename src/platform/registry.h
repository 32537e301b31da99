#pragma once
// Every component class a scene file can name, by class name.

#include <string_view>
#include <unordered_map>

#include "platform/component.h"

namespace pw {

class ComponentRegistry {
 public:
  template <class C>
  void Register() {
    const ClassInfo& info = ClassOf<C>();
    classes_[info.name] = &info;
  }
  const ClassInfo* Find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
  }
  const std::unordered_map<std::string_view, const ClassInfo*>& All() const { return classes_; }

 private:
  std::unordered_map<std::string_view, const ClassInfo*> classes_;
};

// The engine's own component classes (sprites, sounds, particles, shapes, tap and hold controls).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace pw
