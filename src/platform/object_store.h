#pragma once
// The object store: every scene object of a world, by handle, by name and in creation order.
//
// Objects live in slots; a handle is {slot, generation}, so a handle to a removed object finds
// nothing, even once its slot holds another. The store only keeps and finds objects: when an
// object goes (at the end of a frame, with everything under it) is the world's business.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/handle.h"
#include "platform/name_hash.h"
#include "platform/scene_object.h"

namespace pw {

class World;

class ObjectStore {
 public:
  explicit ObjectStore(World& world);
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;

  // A new object at the end of the creation order, with no parent yet.
  SceneObject& Create(std::string name);
  SceneObject* Get(ObjectId id) const;
  // An active object with exactly this name, among all loaded objects; one of a scene still being
  // staged does not count until the scene is committed. nullptr if none.
  SceneObject* Find(std::string_view name) const;
  // Every object, active or not, in creation order (for snapshots and drawing).
  std::vector<SceneObject*> AllObjects() const;
  // Calls f(SceneObject&) on every object, as AllObjects lists them, without making the list.
  // Objects made during the walk are not visited.
  template <class F>
  void ForEachObject(F&& f) const {
    const size_t n = order_.size();
    for (size_t k = 0; k < n && k < order_.size(); ++k)
      if (SceneObject* o = slots_[order_[k]].object.get()) f(*o);
  }
  size_t Count() const { return order_.size(); }

  // The object's name changed from old_name.
  void Renamed(SceneObject& o, const std::string& old_name);
  // Takes the objects marked for removal out of the name index and the creation order; each name
  // is swept once however many of its objects go.
  void Unlist(const std::vector<SceneObject*>& removing);
  // Deletes an unlisted object and frees its slot for the next one.
  void Release(SceneObject& o);
  // Deletes every object (the world going).
  void Clear();

 private:
  struct Slot {
    uint32_t generation = 0;
    std::unique_ptr<SceneObject> object;
  };
  void NameIndexAdd(SceneObject& o);
  void NameIndexRemove(SceneObject& o, const std::string& name);

  World& world_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_slots_;
  std::vector<uint32_t> order_;  // slot indices in creation order
  // Found by a string_view without making a string: scripts look names up at every step.
  std::unordered_map<std::string, std::vector<SceneObject*>, NameHash, std::equal_to<>> by_name_;
  uint64_t object_serial_ = 0;
};

}  // namespace pw
