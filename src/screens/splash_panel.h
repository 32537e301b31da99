#pragma once
// The splash screen's controller (scene 0): shows the splash for 3 s, then the main menu.

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

class SplashPanel : public Component {
 public:
  PW_COMPONENT(SplashPanel)
  static void Bind(ClassBuilder<SplashPanel>& c) { c.Sequence("changeScene", &SplashPanel::changeScene); }

  void Start() override;
  // Waits 3 s, then loads scene 1.
  Task changeScene();
};

}  // namespace pw
