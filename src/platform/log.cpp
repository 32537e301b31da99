/*
 * Turns a log level into fixed text; whatever is not Info reads "warning".
 */
#include "platform/log.h"

namespace pw {

std::string_view LogLevelName(LogLevel level) { return level == LogLevel::Info ? "info" : "warning"; }

}  // namespace pw
