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

// A log line as the terminal shows it: "[info] text", the text escaped (platform/text_line.h), so
// a line from outside (a recording, a file name) cannot break the line or drive the terminal.
std::string TerminalLine(LogLevel level, std::string_view text);

}  // namespace pw
