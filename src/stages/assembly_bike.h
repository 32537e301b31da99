#pragma once
// The bicycle on assembly's stand takes a tap too. A small child touches the bicycle it is
// building as often as the bar below it; the bar's buttons go on working as before.
//   - While a button of the part chain is live, a tap on the bicycle fits the part whose turn it
//     is, as if its button on the bar had been tapped.
//   - While the next button of the chain is still to come (the bar coming in, the second set
//     popping in), a tap is kept: the bicycle gives a small wobble at once, and the part flies on
//     as soon as its button comes alive.
//   - Where the next part goes, its shape shows faintly on the bicycle, breathing, until it is
//     fitted: the hint that the bicycle can be touched.
//   - Once the last button of the chain has been used (the tyres and the bottle are the child's
//     own choice), the bicycle takes no touch.
//
// `buttons` is the chain in its order, `parts` the part each fits (as long; "" for a button that
// fits none, as the next button). The object needs a BoxShape2D over the bicycle, drawn below the
// bar's buttons.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace pw {

class TapButton;

class AssemblyBike : public Component {
 public:
  PW_COMPONENT(AssemblyBike)
  static void Bind(ClassBuilder<AssemblyBike>& c) {
    c.Field("buttons", &AssemblyBike::buttons).Field("parts", &AssemblyBike::parts);
  }

  // Released over the bicycle: the live button takes the tap, or the tap is kept for the next.
  void OnPointerUp() override;
  // Follows the chain, and gives a kept tap to the button that has come alive.
  void Update() override;
  // A tap while the chain goes on; hinted while the next part's shape shows.
  void OfferTouch(TouchOffers& offers) const override;
  // The next part's shape, faint, where it goes.
  void Draw(DrawList& list) const override;

  static constexpr float kWobble = 0.05f;      // the swell of the bicycle's wobble, in scale units
  static constexpr float kWobbleTime = 0.35f;  // seconds
  static constexpr float kGhostLow = 0.22f, kGhostHigh = 0.45f;  // the shape's alpha as it breathes
  static constexpr double kGhostPeriod = 1.2;                   // seconds of one breath

  std::vector<ObjectRef> buttons;  // the part chain's buttons, in order
  std::vector<std::string> parts;  // the part each fits, or ""

  // Whether a tap is kept for the next button.
  bool Keeping() const { return kept_; }
  // The part whose shape shows now, or nullptr.
  const SceneObject* Ghost() const;

 private:
  // The button of the chain whose turn it is (live or still to come), as an index; buttons.size()
  // when the chain is done.
  size_t Turn() const { return turn_; }
  TapButton* Live() const;

  size_t turn_ = 0;
  bool offered_ = false;  // the turn's button has been enabled
  bool kept_ = false;
};

}  // namespace pw
