#include "platform/log.h"

#include "platform/text_line.h"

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

std::string TerminalLine(LogLevel level, std::string_view text) {
  return "[" + std::string(LogLevelName(level)) + "] " + OneLine(text, text.size());
}

}  // namespace pw
