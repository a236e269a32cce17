// The random source of the map generator. Its whole sequence is fixed by the
// code below (splitmix64), so a seed gives the same map on every platform and
// standard library; the standard distributions give no such promise.
#pragma once

#include <cstdint>

namespace mapgen {

class MapRandom {
 public:
  explicit MapRandom(uint64_t seed) : state_(seed) {}

  uint64_t next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // REQUIRES: bound > 0. A value in 0 .. bound - 1.
  int below(int bound) { return static_cast<int>(next() % static_cast<uint64_t>(bound)); }

  // REQUIRES: low <= high. A value in low .. high.
  int between(int low, int high) { return low + below(high - low + 1); }

  // True in `percent` of the draws.
  bool chance(int percent) { return below(100) < percent; }

 private:
  uint64_t state_;
};

}  // namespace mapgen
