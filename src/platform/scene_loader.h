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
// Top-level keys: "index" (integer; -1 when absent), "name" (text), "paths" (named point lists;
// [x, y] gives z = 0) and "objects" (a list). Keys of an object: "name" (required; the first
// object with a name is the one other objects find), "parent" (an object of this file, declared
// anywhere in it), "position" (local to the parent), "rotation" (Euler degrees), "scale" (default
// [1, 1, 1]; [x, y] gives z = 0), "active" (default true), "tag", "survives" (roots only),
// "sprite" (the fields of a SpriteRenderer, the same as a {"class": "SpriteRenderer", ...}
// component) and "components". A component's fields are set through its class table; a field
// that names an object finds it among this file's objects first, then among the objects of
// earlier scenes that survive the load.
//
// A file with a mistake is refused whole, with one line naming the file, the object and the
// field (or the line and column of a syntax error) and what was expected; nothing of it is
// loaded. Unknown keys are refused too, at the top and on objects: they are typos.
//
// Limits, so that no file can make a load or a frame cost more than a known amount (the shipped
// scenes stay far inside them): at most 4 MiB, values nested at most 32 deep, 4,096 objects,
// 64 components on an object, 32 parents above an object; positions within +-10,000 scene units,
// scales within +-1,000, rotations within +-36,000 degrees, and with the parents' transforms
// every object within 100,000 units and scaled at most 1,000 times; every other number finite
// and within +-1,000,000 (integers within 32 bits); at most 256 BoxShape2D and 64
// ParticleEmitter components in a scene, each emitter at most 5,000 particles (classes set
// their own limits in their Bind). Handler names that point at another object (a tap button's
// "handler", a hold control's "press" and "release") must name a handler of that object's
// components. A refusal is one line of at most 900 bytes; names in it are escaped and cut.

#include <string>
#include "platform/text_line.h"

namespace pw {

class World;
class ComponentRegistry;

struct LoadedScene {
  int index = -1;
  std::string name;
};

// Creates the file's objects in the world while it is staging (see SceneLoading::BeginStaging) and sets
// the scene's named paths. Returns the refusal message, or an empty string when the file loaded.
std::string LoadSceneFile(World& world, const ComponentRegistry& registry, const std::string& path,
                          LoadedScene& out);

}  // namespace pw
