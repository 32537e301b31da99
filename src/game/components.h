#pragma once

#include "platform/registry.h"

namespace pw {

// Every component class a scene file can name, listed once: the engine's and the game's.
void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace pw
