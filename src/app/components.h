#pragma once

#include "platform/registry.h"

namespace pw::app {

// Every component class a scene file can name, listed once.
void RegisterComponents(ComponentRegistry& registry);

}  // namespace pw::app
