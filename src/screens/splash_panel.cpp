#include "screens/splash_panel.h"

#include "kit/verbs.h"

namespace pw {

void SplashPanel::Start() { kit::Run(*this, changeScene(), "changeScene"); }

Task SplashPanel::changeScene() {
  co_await Wait(3);
  kit::LoadNext();
}

}  // namespace pw
