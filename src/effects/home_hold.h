#pragma once
// The way home, on every stage and in the paint gun workshop: a quiet button in the top left
// corner that takes the child back to the main menu only after a long hold (2.5 s), so a passing
// tap or a hand resting on it for a moment never ends the child's work. While it is held, a ring
// of small dots around it lights up dot by dot; let go, it empties again (twice as fast), and a
// new press goes on from what is still lit. Nothing else about the button moves or sounds.
//
// Going home from a stage is remembered in the game state (`home_from`), so the menu's play comes
// back to that stage rather than to the start of the factory.
//
// The corner is the same in every scene: HomeHold puts its button there when it starts, and the
// end screen's home (a tap there, the child's work being done) takes the same place and size.

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace pw {

class HomeHold : public Component {
 public:
  PW_COMPONENT(HomeHold)
  static void Bind(ClassBuilder<HomeHold>& c) { c.Field("seconds", &HomeHold::seconds); }

  // The middle of every home button and its size, in scene units: the top left of the design
  // area, a quarter of its size clear of the screen's edge at every aspect, clear of the banner
  // strips and of every stage's own art.
  static constexpr Vec3 kCorner{-4.5f, 2.15f, 0};
  static constexpr float kSize = 1.1f;
  static constexpr int kRingDots = 16;
  static constexpr float kRingRadius = 0.7f;  // scene units from the button's middle
  static constexpr float kDrain = 2;          // the ring empties this many times faster than it fills

  // Puts the button in the corner and makes its ring (unlit).
  void Start() override;
  void OnPointerDown() override { held_ = true; }
  void OnPointerUp() override { held_ = false; }
  void CancelPress() override { held_ = false; }
  void Update() override;
  // A hold, live while its object is there, however long the hold must last.
  void OfferTouch(TouchOffers& offers) const override;

  float seconds = 2.5f;  // how long the hold must last

  // How far the hold has come, 0 to 1.
  float Progress() const { return progress_; }
  // How many dots of the ring are lit now.
  int LitDots() const;

 private:
  void ShowRing();
  bool held_ = false;
  bool gone_ = false;
  float progress_ = 0;
  float shown_ = -1;  // the progress the ring shows (none yet)
  std::vector<ObjectRef> ring_;
};

}  // namespace pw
