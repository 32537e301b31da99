#include "kit/factory_flow.h"

#include <algorithm>

#include "platform/world.h"

namespace pw::kit {

namespace {

using enum FlowRole;

// The game's order: a launch shows the splash and the menu; a round goes from the loading screen
// through the eight machines to the end screen, whose workshop lies aside.
std::vector<FlowScene> GameFlow() {
  return {
      {"splash", kLaunch, false},
      {"main_menu", kHome, false},
      {"Loading", kRoundStart, true},
      {"metal_delivery", kStage, true},
      {"compress", kStage, true},
      {"melting", kStage, true},
      {"shaping", kStage, true},
      {"freezing", kStage, true},
      {"assembly", kStage, true},
      {"repairing", kStage, true},
      {"painting", kStage, true},
      {"end", kRoundEnd, true},
      {"paint_gun", kAside, true},
      {"garage", kAside, true},  // the bicycles made, from the menu's door and the end screen's home
  };
}

}  // namespace

FactoryFlow::FactoryFlow() : scenes_(GameFlow()) {}

FactoryFlow& FactoryFlow::Of(World& world) { return world.State<FactoryFlow>(); }

const FlowScene* FactoryFlow::Find(std::string_view scene) const {
  if (last_found_ < scenes_.size() && scenes_[last_found_].name == scene) return &scenes_[last_found_];
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const FlowScene& s) { return s.name == scene; });
  if (it == scenes_.end()) return nullptr;
  last_found_ = static_cast<size_t>(it - scenes_.begin());
  return &*it;
}

bool FactoryFlow::Is(std::string_view scene, FlowRole role) const {
  const FlowScene* s = Find(scene);
  return s && s->role == role;
}

std::string_view FactoryFlow::Next(std::string_view scene) const {
  const FlowScene* s = Find(scene);
  if (!s || s->role == kAside) return {};
  for (auto it = scenes_.begin() + (s - scenes_.data()) + 1; it != scenes_.end(); ++it)
    if (it->role != kAside) return it->name;
  return {};
}

bool FactoryFlow::InOrder(std::string_view scene) const {
  const FlowScene* s = Find(scene);
  return s && s->role != kAside;
}

bool FactoryFlow::CountsAsPlay(std::string_view scene) const {
  const FlowScene* s = Find(scene);
  return s && s->play;
}

std::string_view FactoryFlow::First(FlowRole role) const {
  for (const FlowScene& s : scenes_)
    if (s.role == role) return s.name;
  return {};
}

bool FactoryFlow::InsertAfter(std::string_view after, FlowScene scene) {
  const FlowScene* at = Find(after);
  if (!at || at->role == kAside || Find(scene.name)) return false;
  scenes_.insert(scenes_.begin() + (at - scenes_.data()) + 1, std::move(scene));
  return true;
}

}  // namespace pw::kit
