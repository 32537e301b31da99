#pragma once
// The game's addition to every tap button: once a press has called its handler, the button's
// number goes into the game state's `i` and into the diagnostic log, in decimal.

#include "platform/world_listener.h"

namespace pw {

class World;

class TapRecorder : public WorldListener {
 public:
  explicit TapRecorder(World& world) : world_(world) {}
  void OnTap(const SceneObject&, std::string_view handler, int i) override;

 private:
  World& world_;
};

}  // namespace pw
