// The world's one seeded random generator (xoshiro128**). The same seed gives the same draws on
// every platform: no standard-library distributions are involved.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextU32();
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A real number in [minInclusive, maxInclusive], both ends possible.
  float Range(float minInclusive, float maxInclusive);
  // A real number in [0, 1], both ends possible.
  float value();

 private:
  uint32_t s_[4];
};

}  // namespace engine
