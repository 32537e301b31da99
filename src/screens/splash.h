#pragma once
// A second splash controller that leaves by scene name: 2 s after its scene starts it loads the
// scene called "Loading". The launch path goes through SplashPanel instead; a scene that wants a
// short splash in front of the loading screen carries this one.

#include "platform/component.h"

namespace pw {

class Splash : public Component {
 public:
  PW_COMPONENT(Splash)
  static void Bind(ClassBuilder<Splash>& c) { c.Handler("LoadNextScene", &Splash::LoadNextScene); }

  void Start() override;
  void LoadNextScene();
};

}  // namespace pw
