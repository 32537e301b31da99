// The entry point of the SDL front end built as a module of its own (pedalworks_sdl.so), which
// the program loads beside itself when a window or a screenshot is wanted.

#include "app/front_end.h"

extern "C" __attribute__((visibility("default"))) const pw::app::SdlFrontEnd* pedalworks_sdl_front_end() {
  return &pw::app::LinkedSdlFrontEnd();
}
