/*
 * Starts an endless scale tween whose `to` gives all three axes, so z shrinks to 0 too.
 */
#include "effects/play_button_tween.h"

#include "kit/tween.h"
#include "platform/scene_object.h"

namespace pw {

void PlayButtonTween::Start() {
  kit::ScaleTween(object(), {.to = Vec3{1.06f, 1.06f, 0}, .time = 0.5f, .loop = kit::Loop::PingPong});
}

}  // namespace pw
