#pragma once
// The end screen's controller (scene 11): the finished bicycle with the tyres and bottle the child
// chose in assembly, and two buttons: replay (a new playthrough through the loading screen) and
// home (the main menu).

#include "platform/component.h"

namespace pw {

class end : public Component {
 public:
  PW_COMPONENT(end)
  static void Bind(ClassBuilder<end>& c) { c.Handler("replay", &end::replay).Handler("home", &end::home); }

  // The ad request first, then the chosen parts: `b<bottles>`, `t<tyres>` and `t<tyres><tyres>`
  // grow from scale 0 to (1, 1, 0).
  void Start() override;
  void replay();
  void home();
};

}  // namespace pw
