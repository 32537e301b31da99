// The program's way to the SDL front end: the module pedalworks_sdl.so beside the program, loaded
// on first use. A headless run without screenshots never gets here, so it starts without SDL and
// the several dozen libraries SDL brings with it.

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "app/front_end.h"

namespace pw::app {

namespace {

std::string ProgramDir() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string p(path, static_cast<size_t>(n));
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

}  // namespace

const SdlFrontEnd* FindSdlFrontEnd(std::string& error) {
  static const SdlFrontEnd* found = nullptr;
  static std::string why;
  static bool tried = false;
  if (!tried) {
    tried = true;
    const std::string file = ProgramDir() + "/pedalworks_sdl.so";
    if (void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      using Entry = const SdlFrontEnd* (*)();
      if (auto entry = reinterpret_cast<Entry>(::dlsym(module, "pedalworks_sdl_front_end")))
        found = entry();
      else
        why = file + " has no front end in it";
    } else {
      const char* e = ::dlerror();
      why = "cannot load " + file + (e ? std::string(": ") + e : std::string());
    }
  }
  if (!found) error = why;
  return found;
}

}  // namespace pw::app
