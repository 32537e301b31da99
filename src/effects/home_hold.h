#pragma once
// The way home from a stage: a button in a top corner that takes the child back to the main menu
// once it has been held for about a second. A passing tap, or a hold let go sooner, does nothing.
// While it is held the button swells, so the child sees the way home coming.

#include "platform/component.h"
#include "platform/handle.h"

namespace pw {

class HomeHold : public Component {
 public:
  PW_COMPONENT(HomeHold)
  static void Bind(ClassBuilder<HomeHold>& c) { c.Field("seconds", &HomeHold::seconds); }

  void OnPointerDown() override;
  void OnPointerUp() override;
  void CancelPress() override { Reset(); }
  void Update() override;
  // A hold, live while its object is there, however long the hold must last.
  void OfferTouch(TouchOffers& offers) const override;

  float seconds = 1;  // how long the hold must last

  // How far the hold has come, 0 to 1.
  float Progress() const { return progress_; }

 private:
  void Reset();
  bool held_ = false;
  bool gone_ = false;
  double since_ = 0;
  float progress_ = 0;
};

}  // namespace pw
