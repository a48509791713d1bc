// Request budgets by key (a client address, a device): a bucket of `burst` requests per key
// that refills at `perSecond`; a request finding its bucket empty is refused. Safe to call from
// every request thread.
//
// Memory stays bounded: when the table holds `maxKeys` keys, the buckets that have refilled
// completely (keys idle long enough to be forgotten) are dropped; should the table still be
// more than half full, it starts afresh rather than refuse new clients.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace scored {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // A rate of 0 lets every request through.
  RateLimiter(double perSecond, double burst, size_t maxKeys = 200000);

  bool Allow(std::string_view key, Clock::time_point now);
  bool enabled() const { return perSecond_ > 0; }
  size_t keyCount();

 private:
  struct Bucket {
    double tokens;
    Clock::time_point last;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Bucket, Hash, std::equal_to<>> buckets;
  };
  // Threads meet on one of several locks, not on one.
  static constexpr size_t shardCount = 16;

  double Refilled(const Bucket& bucket, Clock::time_point now) const;
  void Sweep(Shard& shard, Clock::time_point now);

  double perSecond_;
  double burst_;
  size_t maxKeysPerShard_;
  std::array<Shard, shardCount> shards_;
};

}  // namespace scored
