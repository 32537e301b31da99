#pragma once
// A screen where nothing waits for the child (the menu, the end screen, the closed screen) rests
// when left alone: `kRestAfter` seconds of game time after the last touch its idle animations stand
// still (every tween of the scene paused where it is, every particle emitter stopped, its live
// particles left to finish), so the screen stops changing and the front ends stop drawing it. The
// next touch starts them again where they stood. The screen's controller adds it at its start:
//
//   kit::IdleRest::On(object());

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace pw::kit {

class IdleRest : public Component {
 public:
  PW_COMPONENT(IdleRest)
  static void Bind(ClassBuilder<IdleRest>&) {}
  static constexpr double kRestAfter = 8;

  static IdleRest& On(SceneObject& object);
  void Start() override;
  void Update() override;
  bool Resting() const { return resting_; }

 private:
  void Rest();
  void Wake();

  double last_touch_ = 0;
  uint64_t presses_ = 0;
  bool resting_ = false;
  std::vector<ObjectId> paused_;   // objects whose tweens stand still
  std::vector<ObjectId> stopped_;  // objects whose emitters were emitting
};

}  // namespace pw::kit
