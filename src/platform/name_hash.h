#pragma once
// The hash of the engine's indexes by name (objects by their name, components by their class's
// name), asked for many times a frame. Names are short: eight bytes at a time, inline, costs a
// fraction of the library's general string hash. Found by a string_view without making a string.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pw {

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const {
    uint64_t h = 0x9e3779b97f4a7c15ULL ^ s.size();
    const char* p = s.data();
    size_t n = s.size();
    for (; n >= 8; n -= 8, p += 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      h = (h ^ word) * 0xff51afd7ed558ccdULL;
      h ^= h >> 32;
    }
    uint64_t tail = 0;
    for (size_t k = 0; k < n; ++k) tail |= uint64_t{static_cast<unsigned char>(p[k])} << (8 * k);
    h = (h ^ tail) * 0xc4ceb9fe1a85ec53ULL;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

}  // namespace pw
