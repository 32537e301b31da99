#pragma once
// The bicycle on assembly's stand takes a tap too: while a button of the part chain is live, a tap
// on the bicycle fits the part whose turn it is, as if its button on the bar had been tapped. A
// small child touches the bicycle it is building as often as the bar below it; the bar's buttons
// go on working as before. While no button of the chain is live (the bar coming in, the second
// set popping in, the tyres and the bottle, which are the child's own choice) the bicycle takes
// no touch.
//
// The object needs a BoxShape2D over the bicycle, drawn below the bar's buttons.

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace pw {

class TapButton;

class AssemblyBike : public Component {
 public:
  PW_COMPONENT(AssemblyBike)
  static void Bind(ClassBuilder<AssemblyBike>& c) { c.Field("buttons", &AssemblyBike::buttons); }

  // Released over the bicycle: the live button of the chain takes the tap.
  void OnPointerUp() override;
  // A tap, live while a button of the chain is.
  void OfferTouch(TouchOffers& offers) const override;

  std::vector<ObjectRef> buttons;  // the part chain's buttons, in any order

 private:
  // The chain's button that takes a tap now, or nullptr.
  TapButton* Live() const;
};

}  // namespace pw
