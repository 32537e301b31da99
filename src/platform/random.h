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
  // How many raw numbers have been drawn, and drawing n of them unused: a replayed run makes up
  // the numbers the built-in player drew during the recorded one.
  uint64_t Draws() const { return draws_; }
  void Skip(uint64_t n) {
    engine_.discard(n);
    draws_ += n;
  }

 private:
  uint64_t Next() {
    ++draws_;
    return engine_();
  }
  std::mt19937_64 engine_;
  uint64_t draws_ = 0;
};

}  // namespace pw
