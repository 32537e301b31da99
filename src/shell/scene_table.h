#pragma once
// The game's scenes by index. Scenes follow each other strictly by index: each factory stage loads
// its own index plus one; the end screen goes back to 2 (replay) or 1 (home). One load goes by name:
// the splash loads "Loading", and the end screen the paint gun workshop "paint_gun"; the main menu
// and the end screen open the garage "garage" (neither has an index of its own).

#include <string>
#include <vector>

#include "platform/scene_entry.h"

namespace pw {

inline constexpr int kSceneCount = 12;

// The table with the scene files under `scenes_dir`.
std::vector<SceneEntry> GameSceneTable(const std::string& scenes_dir);

}  // namespace pw
