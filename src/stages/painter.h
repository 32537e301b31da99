#pragma once
// The painter of the painting stage: while the child holds it, the spray of the chosen colour
// plays with `paint_s` and the bicycle's layer of that colour fades in. The colour comes from the
// game state's `cycles`, read at every press, every frame and every release; a value outside
// 1 to 7 leaves the painter inert.
//
// The fade goes by frames, not seconds: 0.0025 alpha per frame while held (and one step more at
// each press, ten steps for brown), so from alpha 0 a colour needs one press and 396 frames of
// holding, 6.6 s at the game's fixed 60 steps a second, whatever the display's refresh rate.
// Letting go pauses it; the layer keeps its alpha and the next press goes on from there.
//
// The first frame whose alpha is above 0.99 completes the colour, once: `completed` is raised (the
// painting stage's script awaits it), the spray and the sound stop, `ok_s` plays, and the
// completion ends the press, so nothing more happens until the stage puts the painter away 0.1 s
// later (its release, if it comes before that, does nothing; a new press on a finished colour is
// ignored).
//
// A tap is not a hold, and a small child taps first and lets go early: a press let go within
// kTapSeconds sprays on for a short burst (until kBurstSeconds after the press), and one let go
// within kShortHold sprays on for kCoastSeconds after the release; then the hand `hold_hand` shows
// how the painter is held. A new press during the burst simply goes on as a hold. A press held
// longer than kShortHold stops at its release, as it always did.
//
// `dwon` and `up` are bound in the scene to the pointer going down on the painter and coming up
// again (a hold control on the painter object).

#include "platform/component.h"
#include "platform/event.h"

namespace pw {

struct PaintColour;

class painter : public Component {
 public:
  PW_COMPONENT(painter)
  // Its handlers, fields and the scene objects its scripts name (painter.cpp, beside the tables).
  static void Bind(ClassBuilder<painter>& c);

  static constexpr float kStepPerFrame = 0.0025f;  // alpha added every frame while held
  static constexpr float kComplete = 0.99f;        // a layer above this is complete
  // The frame steps a press of colour `code` adds at once: ten for brown, one for the others.
  static constexpr int PressSteps(int code) { return code == 2 ? 10 : 1; }
  static constexpr double kTapSeconds = 0.3;    // a press let go sooner is a tap
  static constexpr double kBurstSeconds = 0.6;  // a tap sprays this long from its press
  static constexpr double kShortHold = 3.0;     // a press let go sooner sprays on after it
  static constexpr double kCoastSeconds = 1.0;  // how long it sprays on after the release

  void OnEnable() override { chk = false; }
  void dwon();
  void up();
  // Every frame while `chk`: one step of alpha, and the completion check.
  void Update() override;

  // True from a press with a valid colour until its release or the colour's completion (or
  // until the burst after a tap or a short hold is over).
  bool chk = false;

  // The colour is complete.
  Event completed{*this};

 private:
  void Complete(const PaintColour& c);
  // The end of a press: the spray and its sound stop, the hint comes back.
  void LetGo(const PaintColour& c);
  double pressed_at_ = 0;
  double burst_until_ = -1;  // a tap's burst runs until then; below 0: none
};

}  // namespace pw
