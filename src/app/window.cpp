// Placeholder until the desktop window lands; replaced by the front end.
#include <cstdio>

#include "app/front_end.h"

namespace pw::app {

int RunWindow(World&, const Options&, const std::function<bool()>&) {
  std::fprintf(stderr, "pedalworks: this build has no window yet; run with --headless\n");
  return 2;
}

std::unique_ptr<ShotWriter> MakeShotWriter(World&, const std::string&) { return nullptr; }

}  // namespace pw::app
