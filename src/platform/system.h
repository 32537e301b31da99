#pragma once

namespace pw {

class Component;
class SceneObject;

// Engine parts that take part in the frame (pointer input, triggers, tweens).
class System {
 public:
  virtual ~System() = default;
  virtual void Input() {}
  virtual void LateUpdate() {}
  // The object leaves the world at the end of this frame (removal or scene unload).
  virtual void OnObjectRemoved(SceneObject&) {}
  virtual void OnComponentRemoved(Component&) {}
};

}  // namespace pw
