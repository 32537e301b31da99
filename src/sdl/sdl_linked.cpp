// The SDL front end linked into the same binary (the tests): found at once.

#include "app/front_end.h"

namespace pw::app {

const SdlFrontEnd* FindSdlFrontEnd(std::string& /*error*/) { return &LinkedSdlFrontEnd(); }

}  // namespace pw::app
