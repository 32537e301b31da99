#pragma once

#include <string>

namespace pw {

// One scene of the game's scene table.
struct SceneEntry {
  int index = -1;
  std::string name;
  std::string file;
};

}  // namespace pw
