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
  // The front end puts the game away (a window minimised, a page hidden) or it quits: a moment to
  // keep what would be lost if the process ended now.
  virtual void OnPause() {}
  // The object leaves the world at the end of this frame (removal or scene unload).
  virtual void OnObjectRemoved(SceneObject&) {}
  virtual void OnComponentRemoved(Component&) {}
};

}  // namespace pw
