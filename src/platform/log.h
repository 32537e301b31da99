#pragma once
// The developer-only diagnostic log: plain text lines at info or warning level. Nothing in it is
// ever shown to the child. Lines go to the world's listeners (the trace) and, when echo is on, to
// standard error.

#include <string>
#include <string_view>

namespace pw {

enum class LogLevel { Info, Warning };

std::string_view LogLevelName(LogLevel level);

}  // namespace pw
