// The objects a stage's scripts name are checked when its scene is loaded: a shipped scene with one
// of them renamed, or without the component its kind needs, is refused in one line that names the
// file, the object, the class that needs it and what it must be. And every handler a stage's
// script waits for by name is one a button of its scene calls: what its parts tell it comes as
// their events, not as handlers called by name.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/components.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace pw {
namespace {

using nlohmann::json;

struct Row {
  const char* scene;     // a shipped scene file
  const char* object;    // the object changed
  const char* drop;      // the component class taken off it; nullptr: the object is renamed
  std::vector<const char*> expected;  // parts of the refusal
};

const Row kRows[] = {
    {"04_compress.json", "stamp_s", nullptr,
     {"object 'compress', component 'compress': its script uses an object named 'stamp_s' (a sound), which the scene "
      "does not have"}},
    {"03_metal_delivery.json", "metal3", nullptr, {"object 'metal_delivery', component 'metal_delivery'", "'metal3'"}},
    {"03_metal_delivery.json", "machine_down1", nullptr, {"object 'grabber', component 'collision_script'", "'machine_down1' (a sound)"}},
    {"09_repairing.json", "pick_s", nullptr, {"component 'repairing'", "named 'pick_s' (a sound)"}},
    {"10_painting.json", "greencar", nullptr, {"component 'painter'", "'greencar'"}},
    {"05_melting.json", "push", "TapButton",
     {"component 'melting': its script uses 'push' as a tap button, but that object has no TapButton"}},
    {"05_melting.json", "thermo", "SpriteAnimator", {"'thermo' as a sprite animation"}},
    {"07_freezing.json", "Steam", "ParticleEmitter", {"component 'freezing'", "'Steam' as particles"}},
    {"08_assembly.json", "tyr3", "TapButton", {"component 'assembly'", "'tyr3' as a tap button"}},
};

// Renames the object (and the references to it as a parent), or takes the class off it.
void Change(json& scene, const Row& row) {
  const std::string renamed = std::string(row.object) + "_renamed";
  bool found = false;
  for (auto& o : scene["objects"]) {
    if (!row.drop && o.value("parent", "") == row.object) o["parent"] = renamed;
    if (o["name"] != row.object) continue;
    found = true;
    if (!row.drop) {
      o["name"] = renamed;
      continue;
    }
    json kept = json::array();
    for (auto& c : o["components"])
      if (c.value("class", "") != row.drop) kept.push_back(c);
    ASSERT_LT(kept.size(), o["components"].size()) << row.object << " has no " << row.drop;
    o["components"] = kept;
  }
  ASSERT_TRUE(found) << "no object " << row.object;
}

TEST(StageSceneObjects, AShippedSceneMissingAnObjectOrAKindAStageNamesIsRefusedNamingIt) {
  const auto dir = std::filesystem::temp_directory_path() / ("pw_scene_objects_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ComponentRegistry registry;
  app::RegisterComponents(registry);
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.scene) + ", " + row.object + (row.drop ? std::string(" without ") + row.drop : " renamed"));
    const std::string shipped = std::string(PEDALWORKS_SOURCE_DIR) + "/scenes/" + row.scene;
    json scene = json::parse(std::ifstream(shipped));
    const std::string file = (dir / row.scene).string();
    {
      World world;
      world.echo_log = false;
      world.scenes().SetRegistry(&registry);
      EXPECT_EQ(world.scenes().LoadSceneNow(shipped), "") << "the shipped scene itself loads";
    }
    Change(scene, row);
    std::ofstream(file) << scene.dump(1);
    World world;
    world.echo_log = false;
    world.scenes().SetRegistry(&registry);
    const std::string refusal = world.scenes().LoadSceneNow(file);
    EXPECT_EQ(refusal.rfind(file + ": ", 0), 0u) << "starts with the file: " << refusal;
    for (const char* part : row.expected) EXPECT_NE(refusal.find(part), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(world.objects().Count(), 0u) << "a refused file leaves nothing behind";
  }
  std::filesystem::remove_all(dir);
}

TEST(StageSceneObjects, EveryHandlerAScriptAwaitsIsOneAButtonOfItsSceneCalls) {
  ComponentRegistry registry;
  app::RegisterComponents(registry);
  size_t awaited = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PEDALWORKS_SOURCE_DIR) + "/scenes")) {
    const json scene = json::parse(std::ifstream(entry.path()));
    // What the scene's buttons call: (target object, handler).
    std::vector<std::pair<std::string, std::string>> calls;
    for (const auto& o : scene["objects"])
      for (const auto& c : o.value("components", json::array())) {
        const std::string cls = c.value("class", "");
        if (cls == "TapButton") calls.emplace_back(c.value("target", ""), c.value("handler", ""));
        if (cls == "HoldControl")
          for (const char* field : {"press", "release"}) calls.emplace_back(c.value("target", ""), c.value(field, ""));
      }
    for (const auto& o : scene["objects"])
      for (const auto& c : o.value("components", json::array())) {
        const ClassInfo* info = registry.Find(c.value("class", ""));
        if (!info) continue;
        for (const HandlerInfo& h : info->handlers) {
          if (!h.awaited) continue;
          ++awaited;
          const std::pair<std::string, std::string> call{o["name"], std::string(h.name)};
          EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end())
              << entry.path().filename().string() << ": " << info->name << " on '" << call.first
              << "' awaits the handler '" << call.second << "', which no button of the scene calls";
        }
      }
  }
  EXPECT_GT(awaited, 0u) << "the stages' awaited handlers were seen";
}

}  // namespace
}  // namespace pw
