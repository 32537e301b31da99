/*
 * Starts an endless x and y scale tween; the way back replays the curve reversed, so the springing
 * stays near 1.1.
 */
#include "effects/scale_btn_effect.h"

#include "kit/tween.h"
#include "platform/scene_object.h"

namespace pw {

void ScaleBtnEffect::Start() {
  kit::ScaleTween(object(), {.x = 1.1f, .y = 1.1f, .time = 0.5f, .ease = kit::Ease::OutElastic,
                             .loop = kit::Loop::PingPong});
}

}  // namespace pw
