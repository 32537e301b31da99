#pragma once
// Seeded uniform random numbers: the same seed gives the same game.

#include <cstdint>
#include <random>

namespace pw {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // An integer in [lo, hi): the upper bound is excluded. Returns lo when the range is empty.
  int Range(int lo, int hi);
  // A float in [lo, hi]: both bounds included.
  float Range(float lo, float hi);

 private:
  std::mt19937_64 engine_;
};

}  // namespace pw
