#pragma once

// GCC 12 at -O2 reports accesses out of bounds inside std::string that cannot happen: with the
// small-string buffer inlined, it takes a concatenation such as std::string(long_literal) +
// "/scenes", the move that follows it, or a one-letter assignment for a copy past the buffer
// (-Warray-bounds, -Wstringop-overflow, -Wstringop-overread, -Wrestrict, all pointing into
// libstdc++'s char_traits.h). They are that compiler's false positives, not faults of ours. The
// build treats warnings as errors, so the few statements where GCC 12 does this are wrapped in
// PW_GCC12_STRING_FALSE_POSITIVES_BEGIN / _END, which silence those four warnings there and only
// there; other compilers see nothing.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define PW_GCC12_STRING_FALSE_POSITIVES_BEGIN                  \
  _Pragma("GCC diagnostic push")                              \
  _Pragma("GCC diagnostic ignored \"-Warray-bounds\"")        \
  _Pragma("GCC diagnostic ignored \"-Wstringop-overflow\"")   \
  _Pragma("GCC diagnostic ignored \"-Wstringop-overread\"")   \
  _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define PW_GCC12_STRING_FALSE_POSITIVES_END _Pragma("GCC diagnostic pop")
#else
#define PW_GCC12_STRING_FALSE_POSITIVES_BEGIN
#define PW_GCC12_STRING_FALSE_POSITIVES_END
#endif
