#include "platform/text_line.h"

#include <cstdio>

namespace pw {

namespace {

// The length of the well-formed UTF-8 letter at the start of `s`, or 0 if it is not one.
size_t LetterLength(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  size_t n = b0 < 0x80 ? 1 : b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3 : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
  if (n == 0 || n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return 0;
  const auto b1 = static_cast<unsigned char>(n > 1 ? s[1] : 0);
  // Overlong forms, UTF-16 surrogates and numbers beyond U+10FFFF are not letters.
  if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 >= 0xA0) || (b0 == 0xF0 && b1 < 0x90) ||
      (b0 == 0xF4 && b1 >= 0x90))
    return 0;
  return n;
}

void Escape(std::string_view text, std::string& out) {
  for (size_t k = 0; k < text.size();) {
    const auto c = static_cast<unsigned char>(text[k]);
    size_t n = LetterLength(text.substr(k));
    // C1 controls (U+0080..U+009F) act as escape codes on some terminals.
    const bool control = c < 0x20 || c == 0x7f || (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[k + 1]) < 0xA0);
    if (n == 0 || control) {
      for (size_t j = 0; j < (n ? n : 1); ++j) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(text[k + j]));
        out += buf;
      }
      k += n ? n : 1;
    } else {
      out.append(text.substr(k, n));
      k += n;
    }
  }
}

}  // namespace

size_t CutAt(std::string_view s, size_t max) {
  if (s.size() <= max) return s.size();
  size_t at = max;
  while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
  return at;
}

std::string OneLine(std::string_view text, size_t max) {
  std::string out;
  const size_t keep = CutAt(text, max);
  Escape(text.substr(0, keep), out);
  if (keep < text.size()) out += "...";
  return out;
}

std::string RefusalLine(std::string_view text, size_t max) {
  std::string line;
  // Escaping at most quadruples a byte: past that much of each end nothing of it can be shown.
  if (text.size() > 8 * max) {
    Escape(text.substr(0, CutAt(text, 4 * max)), line);
    line += "...";
    size_t from = text.size() - 4 * max;
    while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
    Escape(text.substr(from), line);
  } else {
    Escape(text, line);
  }
  if (line.size() <= max) return line;
  // The escaped line holds only ASCII and whole letters: cut on letter boundaries.
  const size_t head = CutAt(line, (max - 3) / 3);
  size_t tail_from = line.size() - (max - 3 - head);
  while (tail_from < line.size() && (static_cast<unsigned char>(line[tail_from]) & 0xC0) == 0x80) ++tail_from;
  return line.substr(0, head) + "..." + line.substr(tail_from);
}

}  // namespace pw
