#pragma once
// The end screen's controller (scene 11): the finished bicycle with the tyres and bottle the child
// chose in assembly and the colour painted on it, which goes into the garage as it is shown, and
// three buttons: replay (a new playthrough through the loading screen), home (the way home
// through the garage, where the new bicycle rolls in) and the paint gun workshop.

#include "platform/component.h"

namespace pw {

class end : public Component {
 public:
  PW_COMPONENT(end)
  static void Bind(ClassBuilder<end>& c) { 
    c.Handler("replay", &end::replay).Forward().Handler("home", &end::home).Handler("paint_gun", &end::paint_gun);
  }

  // The ad request first, then the chosen parts: `b<bottles>`, `t<tyres>` and `t<tyres><tyres>`
  // grow from scale 0 to (1, 1, 0); then the frame's layer of the painted colour (`cycles`) is
  // shown at full colour; the bicycle is kept in the garage. The home button takes the corner
  // every stage's home has.
  void Start() override;
  void replay();
  void home();
  // The paint gun workshop, to paint the bicycle again.
  void paint_gun();
};

}  // namespace pw
