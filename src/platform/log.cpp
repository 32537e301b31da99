#include "platform/log.h"

namespace pw {

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Debug:
      return "debug";
  }
  return "info";
}

}  // namespace pw
