#include "platform/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace pw {

namespace {

bool Digits(std::string_view s, size_t& at) {
  const size_t from = at;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
  return at > from;
}

// digits [. digits] [e|E [-] digits], with a '-' allowed first.
bool IsDecimal(std::string_view s) {
  size_t at = 0;
  if (at < s.size() && s[at] == '-') ++at;
  if (!Digits(s, at)) return false;
  if (at < s.size() && s[at] == '.') {
    ++at;
    if (!Digits(s, at)) return false;
  }
  if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
    ++at;
    if (at < s.size() && s[at] == '-') ++at;
    if (!Digits(s, at)) return false;
  }
  return at == s.size();
}

}  // namespace

std::optional<double> ParseDecimal(std::string_view text) {
  if (!IsDecimal(text)) return std::nullopt;
  // The text is plain decimal by now, so strtod (which the web build's library has for
  // doubles, unlike from_chars) reads it exactly as from_chars would, in the "C" locale.
  const std::string copy(text);
  errno = 0;
  char* stop = nullptr;
  const double v = std::strtod(copy.c_str(), &stop);
  if (errno == ERANGE && std::fabs(v) > 1) return std::nullopt;  // beyond a double (a tiny value reads as 0)
  if (stop != copy.c_str() + copy.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<double> ParseDecimal(std::string_view text, double lo, double hi) {
  auto v = ParseDecimal(text);
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return v;
}

}  // namespace pw
