#include "app/runner.h"
namespace pw::app {
int Main(int, char**) { return 0; }
}  // namespace pw::app
