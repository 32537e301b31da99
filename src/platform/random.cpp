#include "platform/random.h"

namespace pw {

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = Next();
  while (r >= limit);
  return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float Random::Range(float lo, float hi) {
  // 24 random bits over [0, 2^24] inclusive, so both ends can come out.
  uint64_t r = Next() % ((1u << 24) + 1);
  float u = static_cast<float>(r) / static_cast<float>(1u << 24);
  return lo + (hi - lo) * u;
}

}  // namespace pw
