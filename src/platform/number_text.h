#pragma once
// Numbers written by a person (the command line, the ad options): decimal only. A whole number
// is digits (a '-' first where the type has a sign); a number with decimals is digits with an
// optional fraction and exponent ("2", "0.5", "1.5e3"). No spaces, no '+', no hexadecimal, no
// inf or nan. Each is checked against the range of the type it ends in before it is converted.

#include <charconv>
#include <optional>
#include <string_view>
#include <type_traits>

namespace pw {

// A whole number that fits `Int`, or nothing.
template <class Int>
std::optional<Int> ParseWhole(std::string_view text) {
  static_assert(std::is_integral_v<Int>);
  const bool negative = !text.empty() && text[0] == '-';
  std::string_view digits = negative ? text.substr(1) : text;
  if (digits.empty() || (negative && !std::is_signed_v<Int>)) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  Int v{};
  // from_chars refuses a value beyond Int (result_out_of_range) instead of wrapping it.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// A finite decimal number, or nothing. A value beyond a double is refused.
std::optional<double> ParseDecimal(std::string_view text);

// A decimal number from `lo` to `hi`: the bounds are what the value's destination holds.
std::optional<double> ParseDecimal(std::string_view text, double lo, double hi);

}  // namespace pw
