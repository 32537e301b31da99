#include "shell/scene_table.h"

#include <string_view>

namespace pw {

namespace {
struct Row {
  int index;
  std::string_view name;
  std::string_view file;
};
// The twelve scenes with an index, then those reached only by name (index -1).
constexpr Row kScenes[] = {
    {0, "splash", "00_splash.json"},
    {1, "main_menu", "01_main_menu.json"},
    {2, "Loading", "02_loading.json"},
    {3, "metal_delivery", "03_metal_delivery.json"},
    {4, "compress", "04_compress.json"},
    {5, "melting", "05_melting.json"},
    {6, "shaping", "06_shaping.json"},
    {7, "freezing", "07_freezing.json"},
    {8, "assembly", "08_assembly.json"},
    {9, "repairing", "09_repairing.json"},
    {10, "painting", "10_painting.json"},
    {11, "end", "11_end.json"},
    {-1, "paint_gun", "paint_gun.json"},  // the paint gun workshop, from the end screen
    {-1, "garage", "garage.json"},        // the bicycles made, from the menu's door and the end screen
    {-1, "parents", "parents.json"},      // the parents' corner, behind the grown-ups' gate
    {-1, "closed", "closed.json"},        // the rest scene once the day's play is used up
};
}  // namespace

std::vector<SceneEntry> GameSceneTable(const std::string& scenes_dir) {
  std::vector<SceneEntry> table;
  for (const Row& r : kScenes) table.push_back({r.index, std::string(r.name), scenes_dir + "/" + std::string(r.file)});
  return table;
}

}  // namespace pw
