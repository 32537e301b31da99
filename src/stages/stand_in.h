#pragma once
// Something a small child touches as often as the stage's buttons, which takes a tap for them:
// assembly's bicycle on its stand (for the part buttons), compress's press (for its push button).
// The stage's buttons go on working as before.
//   - While the button whose turn it is takes taps, a tap on the stand-in goes to it, as if it
//     had been tapped itself.
//   - While that button is not yet (or not again) taking taps (the bar coming in, a set of buttons
//     popping in, the press still busy with the last sheet), a tap is kept: the stand-in gives a
//     small wobble at once, and the button takes the tap as soon as it can.
//   - With `parts`, the part the turn's button fits shows faintly where it goes, under the parts
//     already there, until the turn moves on: the hint that the stand-in can be touched.
//   - Each button's turn lasts `uses` taps of it; once the last button's turn is over the
//     stand-in takes no touch (a choice such as the tyre or the bottle is the child's own).
//   - With `hold_step`, a finger held on the stand-in gives one tap each `hold_step` seconds it
//     stays down, so a child who holds the bicycle sees it built part after part; a press let go
//     before its first step gives its one tap on release, as a tap does.
//
// `buttons` are in the order their turns come; `parts`, when given, is as long ("" for a button
// that fits no part). The object needs a BoxShape2D, drawn below the buttons.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace pw {

class TapButton;

class StandIn : public Component {
 public:
  PW_COMPONENT(StandIn)
  static void Bind(ClassBuilder<StandIn>& c) {
    c.Field("buttons", &StandIn::buttons)
        .Field("parts", &StandIn::parts)
        .Field("uses", &StandIn::uses)
        .Field("hold_step", &StandIn::hold_step);
  }

  // A press begins: with `hold_step`, its steps count from now.
  void OnPointerDown() override;
  // Released over the stand-in: the turn's button takes the tap, or the tap is kept for it
  // (unless the hold already gave its taps).
  void OnPointerUp() override;
  void CancelPress() override;
  // Follows the turns, gives a kept tap to the button once it takes taps, and a held finger's
  // taps as its steps come.
  void Update() override;
  // A tap (a hold, with `hold_step`) while a turn is still to come or under way; hinted while a
  // part's shape shows.
  void OfferTouch(TouchOffers& offers) const override;
  // The turn's part, faint, where it goes.
  void Draw(DrawList& list) const override;

  static constexpr float kWobble = 0.05f;      // the swell of the wobble, in scale units
  static constexpr float kWobbleTime = 0.35f;  // seconds
  static constexpr float kGhostAlpha = 0.35f;  // the shape is faint
  // Drawn under every part, always at the same place in the picture's order and standing still,
  // so that a window redraws it only when it moves on from part to part.
  static constexpr int kGhostOrder = 5;

  std::vector<ObjectRef> buttons;  // in the order of their turns
  std::vector<std::string> parts;  // the part each fits, or ""; empty: no shapes shown
  int uses = 1;                    // taps of a button before the next one's turn
  float hold_step = 0;             // seconds held per tap given; 0: a hold is one tap

  // Whether a tap is kept for the turn's button.
  bool Keeping() const { return kept_; }
  // The part whose shape shows now, or nullptr.
  const SceneObject* Ghost() const;

 private:
  // The turn's button when it takes a tap now, or nullptr.
  TapButton* Live() const;
  // One tap for the turn's button: given now when it takes taps, else kept with a wobble.
  void Give();

  size_t turn_ = 0;       // index in `buttons`; buttons.size() once every turn is over
  int used_ = 0;          // taps of the turn's button so far
  bool enabled_ = false;  // the turn's button took taps in the last frame
  bool kept_ = false;
  bool pressed_ = false;    // a finger went down on the stand-in and is still down
  double pressed_at_ = 0;   // game time of that press
  int steps_ = 0;           // taps the held finger has given so far
};

}  // namespace pw
