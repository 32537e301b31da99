#pragma once
// Scene files: JSON descriptions of a scene's objects, their components and named paths.
//
//   {
//     "index": 4, "name": "compress",
//     "paths": { "in": [[-6, 0], [0, 0]] },
//     "objects": [
//       { "name": "push", "parent": "machine", "position": [2, -1], "rotation": [0, 0, 0],
//         "scale": [1, 1], "active": true, "tag": "",
//         "components": [ { "class": "TapButton", "target": "compress", "handler": "push", "i": 1 } ] }
//     ]
//   }
//
// A file with a mistake is refused whole, with a message naming the file, the object and the
// field (or the line of a syntax error); nothing of it is loaded.

#include <string>

namespace pw {

class World;
class ComponentRegistry;

struct LoadedScene {
  int index = -1;
  std::string name;
};

// Creates the file's objects in the world while it is staging (see World::BeginStaging) and sets
// the scene's named paths. Returns the refusal message, or an empty string when the file loaded.
std::string LoadSceneFile(World& world, const ComponentRegistry& registry, const std::string& path,
                          LoadedScene& out);

}  // namespace pw
