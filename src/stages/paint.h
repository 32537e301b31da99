#pragma once
// The paint gun: a colour tap flies the gun in, and once it is there it pulses and can be dragged
// up and down (Drag1). While the child holds the object that carries this component, the gun
// sprays the chosen colour and the bicycle cross-fades from its current colour layer, on top, to
// the layer of the chosen colour beneath it: the current layer loses 0.1 alpha per second held.
// `count` rises by twice the frame time per frame held, so a colour is complete after 12.5 s of
// holding whatever the frame rate and however the holding is split; a release keeps the progress.
// At completion the painted layer becomes the current one, the gun jumps back to its rest at
// (4.39, -2.55, 0) without drag or pulse, and the colour buttons take taps again, all but the one
// just used.
//
// The scene binds the colour handlers to its buttons, and gives `cars` (every colour layer) and
// the first `currentcar`. The component acts on `gun` by name.

#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/task.h"

namespace pw {

struct PaintGunColour;

class paint : public Component {
 public:
  PW_COMPONENT(paint)
  // The colour handlers are the rows of the colour table (paint.cpp).
  static void Bind(ClassBuilder<paint>& c);

  static constexpr float kDone = 25;           // `count` at completion: 12.5 s of holding
  static constexpr float kCountPerSecond = 2;  // what a second of holding adds to `count`
  // Where the gun rests after a colour (its x is also where it flies in to).
  static constexpr Vec3 kGunRest{4.0f, -2.22f, 0};
  // The sorting order of the current colour layer, and of every other layer under it.
  static constexpr int kOrderCurrent = 20, kOrderUnder = 4;

  // The colour handlers yellow, blue, purple, pink, red and green: the gun comes, the six group
  // buttons are disabled, and this colour's flag is the one set. `pink` paints the brown layer
  // and `red` the sky-blue one.

  // The gun flies in to x 4.39 (1 s, elastic), then pulses and can be dragged.
  Task guncomes();
  // The celebration: `taskparticles` and `done`, then 3 s.
  Task celeberation();

  void OnPointerDown() override;
  void OnPointerUp() override;
  // A hold that sprays, live once a colour is chosen; the gun at rest waits for one.
  void OfferTouch(TouchOffers& offers) const override;
  // Not held: the painter's sprays `yellow_p` .. `green_p` are stopped. Held: the flagged
  // colour's step.
  void Update() override;

  bool isyellow = false, ispuprle = false, isred = false, ispink = false, isblue = false, isgreen = false;
  bool isdown = false;
  std::vector<ObjectRef> cars;
  ObjectRef currentcar;
  float count = 0;

 private:
  void Choose(bool paint::*flag);
  void ColourStep(const PaintGunColour& c);
  void Complete(const PaintGunColour& c);
};

}  // namespace pw
