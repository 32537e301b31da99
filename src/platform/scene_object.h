#pragma once
// A named object of a scene: identity, hierarchy and transform. Everything else an object does
// comes from its components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace pw {

class World;

class SceneObject {
 public:
  SceneObject(World& world, ObjectId id, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  World& world() const { return world_; }
  ObjectId Id() const { return id_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  // Hierarchy. Re-parenting keeps the world position, rotation and (as far as it can) scale.
  SceneObject* Parent() const { return parent_; }
  void SetParent(SceneObject* parent);
  const std::vector<SceneObject*>& Children() const { return children_; }

  // Transform. Euler angles are degrees; read back, each lies in [0, 360).
  Vec3 LocalPosition() const { return local_position_; }
  // Inline, with the quick way out of MarkTransformDirty (already dirty, no children): running
  // tweens set thousands of local positions a frame.
  void SetLocalPosition(Vec3 p) {
    local_position_ = p;
    if (!world_dirty_ || !inverse_stale_ || !children_.empty()) MarkTransformDirty();
  }
  Vec3 Position() const { return WorldMatrix().Translation(); }
  void SetPosition(Vec3 p);
  Vec3 LocalEuler() const;
  // Inline with the same quick way out as SetLocalPosition: rotate tweens set them every frame.
  void SetLocalEuler(Vec3 degrees) {
    local_euler_ = degrees;
    rotation_stale_ = true;
    if (!world_dirty_ || !euler_stale_ || !inverse_stale_ || !children_.empty()) MarkTransformDirty();
  }
  // World angles, kept until this object or a parent moves: a child's world-space rotate tween
  // reads its parent's every frame.
  Vec3 Euler() const;
  void SetEuler(Vec3 degrees);
  // Kept until the local angles change: a moving object's matrix is made again every frame.
  Quat LocalRotation() const {
    if (rotation_stale_) KeepRotation();
    return local_rotation_;
  }
  Quat Rotation() const;
  Vec3 LocalScale() const { return local_scale_; }
  void SetLocalScale(Vec3 s) {
    local_scale_ = s;
    if (!world_dirty_ || !euler_stale_ || !inverse_stale_ || !children_.empty()) MarkTransformDirty();
  }
  const Mat4& WorldMatrix() const;
  // Kept like the world angles: every child's world-space move tween goes through it each frame.
  const Mat4& InverseWorldMatrix() const;

  // An inactive object and everything under it is not drawn, gets no updates and is not found by
  // name. Deactivation ends the step sequences of its components.
  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  // Objects marked to survive stay when another scene is loaded.
  bool Survives() const { return survives_; }
  void MarkSurvives();

  // Components, in the order they were added. Removal waits for the end of the frame.
  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (!c->removed())
        if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T& Add() {
    return static_cast<T&>(AddComponent(std::make_unique<T>()));
  }
  Component& AddComponent(std::unique_ptr<Component> component);
  Component* GetByClass(std::string_view class_name) const;
  void RemoveComponent(Component& component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Calls the named handler on every component that has it; returns how many had it.
  int SendHandler(std::string_view handler);

  bool PendingRemoval() const { return pending_removal_; }

 private:
  friend class World;
  friend class SceneLoading;
  friend class ObjectStore;
  void MarkTransformDirty();
  void KeepRotation() const;
  void UpdateActiveInHierarchy(bool parent_active);
  void DetachFromParent();

  World& world_;
  // What a running tween touches every frame, side by side: the position it writes, the flags
  // that write reads, and the children a move marks dirty.
  Vec3 local_position_;
  mutable bool world_dirty_ = true;
  mutable bool euler_stale_ = true;    // world_euler_ is to be made again
  mutable bool inverse_stale_ = true;  // inverse_world_ is to be made again
  bool active_in_hierarchy_ = true;
  bool active_self_ = true;
  bool pending_removal_ = false;
  std::vector<SceneObject*> children_;
  Vec3 local_euler_;  // as set; read back wrapped
  // The local rotation and its unit axes, made from local_euler_ when it has changed.
  mutable bool rotation_stale_ = true;
  mutable Quat local_rotation_;
  mutable Vec3 local_axes_[3];
  Vec3 local_scale_{1, 1, 1};
  ObjectId id_;
  uint64_t serial_ = 0;  // creation order among all objects the world has made
  SceneObject* parent_ = nullptr;
  std::string name_;
  std::string tag_;
  mutable Mat4 world_matrix_;
  mutable Vec3 world_euler_;
  mutable Mat4 inverse_world_;
  bool survives_ = false;
  bool staged_ = false;  // made by a scene load that is not committed yet
  // Book-keeping of a removal in progress: the object goes, its name bucket or its parent's child
  // list is already swept.
  bool removing_ = false;
  bool name_swept_ = false;
  bool sweep_children_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace pw
