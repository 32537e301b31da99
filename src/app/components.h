#pragma once

#include "game/components.h"

namespace pw::app {

// The class table the front ends load scenes with: the game library's list, engine classes included.
inline void RegisterComponents(ComponentRegistry& registry) { RegisterGameComponents(registry); }

}  // namespace pw::app
