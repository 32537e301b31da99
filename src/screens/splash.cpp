/*
 * Makes one scene change through a delayed call by name.
 */
#include "screens/splash.h"

#include "kit/verbs.h"

namespace pw {

void Splash::Start() { kit::Invoke(*this, "LoadNextScene", 2); }

void Splash::LoadNextScene() { kit::LoadScene("Loading"); }

}  // namespace pw
