#pragma once
// Scene loading: the world's scene table, the load a scene asks for (made at the end of the
// frame), the staged all-or-nothing load of a scene file, and the named paths of the loaded scene.
//
// A scene file is loaded in two steps so that a refused file changes nothing: objects made while
// staging wake only when committed, and an abort removes them without a trace. A committed load
// removes the scene before it (all but the objects that survive loads) and tells the listeners.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/scene_entry.h"

namespace pw {

class ComponentRegistry;
class SceneObject;
class World;

class SceneLoading {
 public:
  explicit SceneLoading(World& world);
  SceneLoading(const SceneLoading&) = delete;
  SceneLoading& operator=(const SceneLoading&) = delete;

  void SetRegistry(const ComponentRegistry* registry) { registry_ = registry; }
  const ComponentRegistry* Registry() const { return registry_; }
  void SetSceneTable(std::vector<SceneEntry> table) { scene_table_ = std::move(table); }
  const std::vector<SceneEntry>& SceneTable() const { return scene_table_; }

  // Requests: the load happens at the end of the frame and replaces the scene. The first request
  // of a frame wins.
  void LoadScene(int index);
  void LoadScene(std::string_view name);
  void LoadSceneFile(std::string path);
  int SceneIndex() const { return scene_index_; }
  const std::string& SceneName() const { return scene_name_; }
  // The loads made so far (a refused one does not count): what changes when a new scene is
  // there, for those who look every frame (a player, the play clock).
  uint64_t LoadCount() const { return load_count_; }
  // Loads now (between frames), for start-up and tests. Returns the refusal, or empty.
  std::string LoadSceneNow(const std::string& request);
  // Makes the load requested this frame, if any; a refused one goes home (see home_scene).
  void RunRequestedLoad();

  // A front end's own checks of a scene that has been read but not yet committed (its images
  // exist, say); returns the refusal, or empty.
  std::function<std::string(const World&)> check_scene;
  // Where the game goes when a scene requested during play is refused (the main menu); empty:
  // it stays in the scene it is in. Start-up loads (LoadSceneNow) only return the refusal.
  std::string home_scene;
  // Called whenever a load of that index is requested (the headless runner's --until-scene).
  std::function<void(int index)> on_load_requested;
  // Given each load a scene asks for (its index as text, its name, or its file), returns the
  // request to make instead (the game's daily play limit sends the next scene to a rest scene).
  std::function<std::string(const std::string& request)> redirect_load;

  void BeginStaging();
  void CommitStaging();
  void AbortStaging();
  bool Staging() const { return staging_; }
  // An object made while staging: it wakes with the commit, or goes with an abort.
  void Stage(SceneObject& o);

  // Named paths of the loaded scene; lookup ignores letter case.
  void SetPath(const std::string& name, std::vector<Vec3> points);
  const std::vector<Vec3>* FindPath(std::string_view name) const;

 private:
  void RequestLoad(std::string request);
  void UnloadScene();

  World& world_;
  const ComponentRegistry* registry_ = nullptr;
  std::vector<SceneEntry> scene_table_;
  std::optional<std::string> pending_load_;
  int scene_index_ = -1;
  std::string scene_name_;
  uint64_t load_count_ = 0;
  bool staging_ = false;
  std::vector<SceneObject*> staged_;
  // Named paths by lower-case name: the loaded scene's, and those of a scene being staged.
  std::unordered_map<std::string, std::vector<Vec3>> paths_, staged_paths_;
};

}  // namespace pw
