#pragma once
// A test's world with the game's own components and scene table, as the app gives them.

#include <string>

#include "app/components.h"
#include "platform/registry.h"
#include "platform/world.h"
#include "shell/scene_table.h"

namespace pw::testing {

// The registry must live as long as the world.
inline void UseGameScenes(World& world, ComponentRegistry& registry) {
  app::RegisterComponents(registry);
  world.scenes().SetRegistry(&registry);
  // Built piece by piece: GCC 12 warns falsely inside std::string on `std::string(a) + b` here.
  std::string scenes = PEDALWORKS_SOURCE_DIR;
  scenes += "/scenes";
  world.scenes().SetSceneTable(GameSceneTable(scenes));
}

}  // namespace pw::testing
