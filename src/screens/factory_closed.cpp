#include "screens/factory_closed.h"

#include "kit/verbs.h"
#include "platform/world.h"
#include "shell/play_clock.h"

namespace pw {

void factory_closed::Update() {
  if (left_ || world().GetSystem<PlayClock>().LimitReached()) return;
  left_ = true;
  kit::LoadHome();
}

}  // namespace pw
