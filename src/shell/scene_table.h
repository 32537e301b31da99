#pragma once
// The game's scenes: the index and name each file gives its scene, and the file. The index is how
// the command line (`--scene 5`, `--until-scene 4`) and the trace name a scene; which scene follows
// which is the factory's order, by name (kit/factory_flow.h). The paint gun workshop, the garage,
// the parents' corner and the rest scene have no index of their own (-1).

#include <string>
#include <vector>

#include "platform/scene_entry.h"

namespace pw {

// The table with the scene files under `scenes_dir`.
std::vector<SceneEntry> GameSceneTable(const std::string& scenes_dir);

}  // namespace pw
