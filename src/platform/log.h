#pragma once
// The developer-only diagnostic log: plain text lines at info, warning or debug level. Nothing in it is
// ever shown to the child. Lines go to the world's listeners (the trace) and, when echo is on, to
// standard error.

#include <string>
#include <string_view>

namespace pw {

// Debug lines (a number written every frame) reach the listeners but not the terminal unless asked.
enum class LogLevel { Info, Warning, Debug };

std::string_view LogLevelName(LogLevel level);

}  // namespace pw
