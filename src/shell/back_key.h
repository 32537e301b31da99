#pragma once
// A scene that holds a BackKeyToMenu takes the back key for itself: pressing it there goes back to
// the main menu instead of quitting the game. The background music object, which quits
// on the back key everywhere else, leaves such a press alone until the key is let go (so the same
// press does not quit the menu it led to).

#include "platform/component.h"

namespace pw {

class BackKeyToMenu : public Component {
 public:
  PW_COMPONENT(BackKeyToMenu)
  static void Bind(ClassBuilder<BackKeyToMenu>&) {}

  void Update() override;

  // Whether an active BackKeyToMenu is in the world.
  static bool InScene(const World& world);

 private:
  bool sent_ = false;
};

}  // namespace pw
