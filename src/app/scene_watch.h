#pragma once
// Marks a front end's art stale at every scene start, so its next frame loads the scene's
// textures. The window and the web page both keep one.

#include <string>

#include "platform/world.h"

namespace pw::app {

class SceneWatch : public WorldListener {
 public:
  explicit SceneWatch(World& world) : world_(world) { world_.AddListener(this); }
  ~SceneWatch() override { world_.RemoveListener(this); }
  void OnScene(int, const std::string&) override { art_stale = true; }
  bool art_stale = true;

 private:
  World& world_;
};

}  // namespace pw::app
