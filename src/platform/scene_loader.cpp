#include "platform/scene_loader.h"

#include "platform/registry.h"
#include "platform/world.h"

namespace pw {

std::string LoadSceneFile(World&, const ComponentRegistry&, const std::string& path, LoadedScene&) {
  return path + ": the scene loader is not written yet";
}

}  // namespace pw
