#include "platform/scene_loading.h"

#include <algorithm>
#include <cctype>

#include "platform/scene_loader.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw {

namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

SceneLoading::SceneLoading(World& world) : world_(world) {}

void SceneLoading::RequestLoad(std::string request) {
  if (pending_load_) return;
  if (redirect_load) request = redirect_load(request);
  pending_load_ = std::move(request);
}

void SceneLoading::LoadScene(int index) {
  if (on_load_requested) on_load_requested(index);
  RequestLoad(std::to_string(index));
}

void SceneLoading::LoadScene(std::string_view name) {
  for (auto& e : scene_table_)
    if (e.name == name && on_load_requested) on_load_requested(e.index);
  RequestLoad(std::string(name));
}

void SceneLoading::LoadSceneFile(std::string path) { RequestLoad(std::move(path)); }

void SceneLoading::RunRequestedLoad() {
  if (!pending_load_) return;
  std::string request = std::move(*pending_load_);
  pending_load_.reset();
  std::string error = LoadSceneNow(request);
  if (!error.empty()) {
    // The refused file changed nothing. A child never sees the window close over it: the game
    // goes home, or, if home is what cannot be loaded, stays where it is.
    world_.Warn(error);
    if (!home_scene.empty() && request != home_scene) {
      world_.Warn("going back to scene " + home_scene + " instead");
      if (std::string again = LoadSceneNow(home_scene); !again.empty()) world_.Warn(again);
    }
  }
}

std::string SceneLoading::LoadSceneNow(const std::string& request) {
  World::Scope scope(world_);
  if (!registry_) return "no component registry is set; cannot load '" + request + "'";
  std::string file;
  bool is_number = !request.empty() && std::all_of(request.begin(), request.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-';
  });
  if (request.ends_with(".json") || request.find('/') != std::string::npos) {
    file = request;
  } else {
    for (auto& e : scene_table_)
      if (is_number ? std::to_string(e.index) == request : e.name == request) file = e.file;
    if (file.empty())
      return (is_number ? "scene index " : "scene name '") + request + (is_number ? "" : "'") +
             " is not in the scene table";
  }

  // The scene that is about to go, as it stands (a refused file quits the run anyway).
  if (scene_index_ != -1 || !scene_name_.empty()) world_.Emit([&](WorldListener& l) { l.OnSnapshot(world_); });
  world_.Emit([&](WorldListener& l) { l.OnSceneFileRead(file); });
  BeginStaging();
  LoadedScene loaded;
  std::string error = pw::LoadSceneFile(world_, *registry_, file, loaded);
  if (error.empty() && check_scene) {
    error = check_scene(world_);
    if (!error.empty()) error = file + ": " + error;
  }
  if (!error.empty()) {
    AbortStaging();
    return error;
  }
  UnloadScene();
  scene_index_ = loaded.index;
  scene_name_ = loaded.name;
  ++load_count_;
  CommitStaging();
  world_.Emit([&](WorldListener& l) { l.OnScene(scene_index_, scene_name_); });
  return {};
}

void SceneLoading::UnloadScene() {
  std::vector<SceneObject*> roots;
  world_.objects().ForEachObject([&](SceneObject& o) {
    if (!o.parent_ && !o.survives_ && !o.staged_) roots.push_back(&o);
  });
  world_.RemoveObjects(roots);
  paths_.clear();
}

void SceneLoading::BeginStaging() {
  staging_ = true;
  staged_.clear();
}

void SceneLoading::Stage(SceneObject& o) {
  o.staged_ = true;
  staged_.push_back(&o);
}

void SceneLoading::CommitStaging() {
  staging_ = false;
  std::vector<SceneObject*> staged;
  staged.swap(staged_);
  for (SceneObject* o : staged) o->staged_ = false;
  paths_ = std::move(staged_paths_);
  staged_paths_.clear();
  // Every component of the scene wakes (in file order) before any of them starts.
  for (SceneObject* o : staged)
    for (size_t k = 0; k < o->components_.size(); ++k) world_.OnComponentAdded(*o->components_[k]);
}

void SceneLoading::AbortStaging() {
  staging_ = false;
  std::vector<SceneObject*> staged;
  staged.swap(staged_);
  std::vector<SceneObject*> roots;
  for (SceneObject* o : staged)
    if (!o->parent_ || !o->parent_->staged_) roots.push_back(o);
  for (SceneObject* o : staged) o->staged_ = false;
  world_.RemoveObjects(roots);
  staged_paths_.clear();
}

void SceneLoading::SetPath(const std::string& name, std::vector<Vec3> points) {
  // A scene being loaded keeps its paths aside until it is committed: the current scene's stay.
  (staging_ ? staged_paths_ : paths_)[Lower(name)] = std::move(points);
}

const std::vector<Vec3>* SceneLoading::FindPath(std::string_view name) const {
  auto it = paths_.find(Lower(name));
  return it == paths_.end() ? nullptr : &it->second;
}

}  // namespace pw
