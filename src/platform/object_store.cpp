#include "platform/object_store.h"

#include <algorithm>

namespace pw {

ObjectStore::ObjectStore(World& world) : world_(world) {}

SceneObject& ObjectStore::Create(std::string name) {
  uint32_t index;
  if (!free_slots_.empty()) {
    index = free_slots_.back();
    free_slots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& slot = slots_[index];
  slot.object = std::make_unique<SceneObject>(world_, ObjectId{index, slot.generation}, std::move(name));
  SceneObject& o = *slot.object;
  o.serial_ = ++object_serial_;
  order_.push_back(index);
  NameIndexAdd(o);
  return o;
}

SceneObject* ObjectStore::Get(ObjectId id) const {
  if (id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  if (s.generation != id.generation || !s.object) return nullptr;
  return s.object.get();
}

SceneObject* ObjectStore::Find(std::string_view name) const {
  auto it = by_name_.find(name);
  if (it == by_name_.end()) return nullptr;
  for (SceneObject* o : it->second)
    if (o->active_in_hierarchy_ && !o->staged_) return o;
  return nullptr;
}

std::vector<SceneObject*> ObjectStore::AllObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(order_.size());
  for (uint32_t idx : order_)
    if (auto* o = slots_[idx].object.get()) out.push_back(o);
  return out;
}

void ObjectStore::NameIndexAdd(SceneObject& o) { by_name_[o.name_].push_back(&o); }

void ObjectStore::NameIndexRemove(SceneObject& o, const std::string& name) {
  auto it = by_name_.find(name);
  if (it == by_name_.end()) return;
  std::erase(it->second, &o);
  if (it->second.empty()) by_name_.erase(it);
}

void ObjectStore::Renamed(SceneObject& o, const std::string& old_name) {
  NameIndexRemove(o, old_name);
  NameIndexAdd(o);
}

void ObjectStore::Unlist(const std::vector<SceneObject*>& removing) {
  for (SceneObject* o : removing) {
    if (o->name_swept_) continue;
    auto it = by_name_.find(o->name_);
    if (it != by_name_.end()) {
      std::erase_if(it->second, [](SceneObject* p) { return p->removing_ && (p->name_swept_ = true); });
      if (it->second.empty()) by_name_.erase(it);
    }
  }
  std::erase_if(order_, [this](uint32_t index) { return slots_[index].object->removing_; });
}

void ObjectStore::Release(SceneObject& o) {
  const uint32_t index = o.id_.index;
  Slot& slot = slots_[index];
  slot.object.reset();
  ++slot.generation;
  free_slots_.push_back(index);
}

void ObjectStore::Clear() {
  for (auto& slot : slots_) slot.object.reset();
}

}  // namespace pw
