#pragma once
// The controller of freezing (scene 7): the five shaped parts ride into the freezer one after
// another; then the freezer's button comes alive and springs. One tap starts the cooling: steam
// rises, the thermometer needle climbs its track, and the freezer box and the frost on it fade in
// over nine steps. The stage then celebrates and goes on in the factory's order. The child taps exactly once.

#include <array>
#include <string_view>

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

namespace freezing_steps {

// Where each part stands in the freezer (local; z unchanged), right to left. Each ride takes
// kRideTime s, the first starting half a second after the scene begins.
struct Place {
  std::string_view piece;
  float x, y;
};
inline constexpr std::array<Place, 5> kPlaces{{
    {"b1", 3.93f, -1.75f},
    {"b2", 1.97f, -1.75f},
    {"b3", 0.069f, -1.73f},
    {"b4", -1.8f, -1.74f},
    {"b5", -3.65f, -1.73f},
}};
inline constexpr float kRideStart = 0.5f;
inline constexpr float kRideTime = 2;

// The cooling, half a second after the tap: the alpha both the box and the frost take in each
// step, and the wait after it. There is no 0.9 step: from 0.8 the frost goes straight to full.
struct CoolStep {
  float alpha, wait;
};
inline constexpr float kCoolStart = 0.5f;
inline constexpr std::array<CoolStep, 9> kCooling{{
    {0.1f, 0.7f}, {0.2f, 1}, {0.3f, 0.8f}, {0.4f, 0.9f}, {0.5f, 1},
    {0.6f, 0.9f}, {0.7f, 0.8f}, {0.8f, 1}, {1, 1},
}};
// The box at or above this alpha is frozen already: a tap starts nothing.
inline constexpr float kFrozen = 0.9f;
// The needle climbs its track and turns to kNeedleAngle over kNeedleTime s.
inline constexpr float kNeedleTime = 7;
inline constexpr float kNeedleAngle = 114;

}  // namespace freezing_steps

class freezing : public Component {
 public:
  PW_COMPONENT(freezing)
  // Its handlers and the scene objects its script names (freezing.cpp, beside the tables).
  static void Bind(ClassBuilder<freezing>& c);

  // Asks the ad manager for its stage interstitial; the belt runs while the parts ride in.
  void Start() override;

 private:
  // The whole stage: the parts ride in, then the tap on `push` starts the cooling while the
  // freezer box is still clear (alpha below 0.9).
  Task script();
  Task strt();
  Task colour_action();
};

}  // namespace pw
