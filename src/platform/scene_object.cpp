#include "platform/scene_object.h"

#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace pw {

SceneObject::SceneObject(World& world, ObjectId id, std::string name)
    : world_(world), id_(id), name_(std::move(name)) {}

void SceneObject::SetName(std::string name) {
  std::string old = std::exchange(name_, std::move(name));
  world_.OnRenamed(*this, old);
}

void SceneObject::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void SceneObject::SetParent(SceneObject* parent) {
  if (parent == parent_ || parent == this) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  Mat4 world = WorldMatrix();
  Quat world_rot = Rotation();
  Vec3 old_scale = local_scale_;
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Keep the world position and rotation; the scale becomes what the new parent leaves of the
  // world scale, each axis keeping its sign (a mirrored sprite stays mirrored).
  Mat4 local = parent_ ? InverseAffine(parent_->WorldMatrix()) * world : world;
  local_position_ = local.Translation();
  local_euler_ = ToEuler(parent_ ? Inverse(parent_->Rotation()) * world_rot : world_rot);
  rotation_stale_ = true;
  for (int c = 0; c < 3; ++c) {
    const float* col = &local.m[c * 4];
    float len = std::sqrt(col[0] * col[0] + col[1] * col[1] + col[2] * col[2]);
    local_scale_[c] = old_scale[c] < 0 ? -len : len;
  }
  MarkTransformDirty();
  UpdateActiveInHierarchy(parent_ ? parent_->active_in_hierarchy_ : true);
}

void SceneObject::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseWorldMatrix().TransformPoint(p) : p);
}

Vec3 SceneObject::LocalEuler() const {
  return {WrapDegrees(local_euler_.x), WrapDegrees(local_euler_.y), WrapDegrees(local_euler_.z)};
}

Quat SceneObject::Rotation() const {
  Quat q = LocalRotation();
  for (SceneObject* p = parent_; p; p = p->parent_) q = p->LocalRotation() * q;
  return q;
}

void SceneObject::SetEuler(Vec3 degrees) {
  if (!parent_) return SetLocalEuler(degrees);
  // Turning only about z under parents that turn only about z stays exact: subtract the angles.
  Vec3 pe = parent_->Euler();
  if (pe.x == 0 && pe.y == 0 && degrees.x == 0 && degrees.y == 0) {
    return SetLocalEuler({0, 0, degrees.z - pe.z});
  }
  SetLocalEuler(ToEuler(Inverse(parent_->Rotation()) * FromEuler(degrees)));
}

void SceneObject::KeepRotation() const {
  local_rotation_ = FromEuler(local_euler_);
  RotatedAxes(local_rotation_, local_axes_);
  rotation_stale_ = false;
}

const Mat4& SceneObject::WorldMatrix() const {
  if (world_dirty_) {
    if (rotation_stale_) KeepRotation();
    Mat4 local = TrsOfAxes(local_position_, local_axes_, local_scale_);
    world_matrix_ = parent_ ? parent_->WorldMatrix() * local : local;
    world_dirty_ = false;
  }
  return world_matrix_;
}

Vec3 SceneObject::Euler() const {
  if (euler_stale_) {
    world_euler_ = ToEuler(Rotation());
    euler_stale_ = false;
  }
  return world_euler_;
}

const Mat4& SceneObject::InverseWorldMatrix() const {
  if (inverse_stale_) {
    inverse_world_ = InverseAffine(WorldMatrix());
    inverse_stale_ = false;
  }
  return inverse_world_;
}

void SceneObject::MarkTransformDirty() {
  if (world_dirty_ && euler_stale_ && inverse_stale_ && children_.empty()) return;
  world_dirty_ = true;
  euler_stale_ = true;
  inverse_stale_ = true;
  for (SceneObject* c : children_) c->MarkTransformDirty();
}

void SceneObject::SetActive(bool active) {
  if (active == active_self_) return;
  active_self_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->active_in_hierarchy_ : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parent_active) {
  bool now = parent_active && active_self_;
  if (now == active_in_hierarchy_) {
    // Children may still differ (a re-parent under an inactive parent).
    for (SceneObject* c : children_) c->UpdateActiveInHierarchy(now);
    return;
  }
  active_in_hierarchy_ = now;
  if (now)
    world_.OnActivated(*this);
  else
    world_.OnDeactivated(*this);
  for (SceneObject* c : std::vector<SceneObject*>(children_)) c->UpdateActiveInHierarchy(now);
}

void SceneObject::MarkSurvives() {
  // Only a root survives as a whole; a child is carried along by its root.
  SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  root->survives_ = true;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  component->object_ = this;
  component->info_ = &component->Class();
  world_.CountComponent(*component->info_);
  component->serial_ = world_.NextComponentSerial();
  components_.push_back(std::move(component));
  Component& c = *components_.back();
  world_.OnComponentAdded(c);
  return c;
}

Component* SceneObject::GetByClass(std::string_view class_name) const {
  for (auto& c : components_)
    if (!c->removed() && c->Info().name == class_name) return c.get();
  return nullptr;
}

void SceneObject::RemoveComponent(Component& component) { world_.RequestComponentRemoval(component); }

int SceneObject::SendHandler(std::string_view handler) {
  int n = 0;
  // Index loop: a handler may add components to this object.
  for (size_t k = 0; k < components_.size(); ++k) {
    Component& c = *components_[k];
    if (c.removed()) continue;
    if (const HandlerInfo* h = c.Class().FindHandler(handler)) {
      world_.CallHandler(c, *h);
      ++n;
    }
  }
  // A name that reaches nobody is a mistake in a scene or a script, not a quiet no-op.
  if (n == 0) world_.Warn("object '" + name_ + "': no component has a handler '" + std::string(handler) + "'; the call did nothing");
  return n;
}

}  // namespace pw
