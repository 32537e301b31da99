#pragma once
// How the paint gun's new colour comes over the old one without ever looking muddy: two colours
// laid half over each other mix to grey (yellow over blue), so the old colour first fades to
// white and the white then fades to the new colour. A colour mixed with white is only ever a paler
// version of itself. `progress` runs from 0 (the old colour whole) to 1 (the new one whole) over
// the whole time the gun needs, so the bicycle looks done exactly when the colour is complete.

#include "platform/scene_object.h"

namespace pw {

// `top`: the old colour's layer (or nullptr); `white`: the white layer, laid between the old
// colour and the new one (at `between`); the new colour's layer lies under both at full colour.
void PaintCrossFade(SceneObject* top, SceneObject* white, int between, float progress);

}  // namespace pw
