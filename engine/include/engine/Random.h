// The world's one seeded random generator (xoshiro128**). The same seed gives the same draws on
// every platform: no standard-library distributions are involved.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  // The generator's whole state: a stream taken up again from a saved state draws exactly what
  // it would have drawn (a replay restarts a run's stream this way).
  using State = std::array<uint32_t, 4>;
  State state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
  // An all-zero state would draw zeros forever; it is taken as Seed(0) instead.
  void SetState(const State& state);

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
