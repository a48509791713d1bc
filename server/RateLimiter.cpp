/*
 * Token buckets spread over shards by key hash: Allow locks one shard, tops up the key's bucket
 * for the time since its last request, then takes one token or refuses.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace scored {

// A burst below 1 is raised to 1, since a bucket that never holds a whole token would refuse every
// later request.
RateLimiter::RateLimiter(double perSecond, double burst, size_t maxKeys)
    : perSecond_(perSecond),
      burst_(std::max(burst, 1.0)),
      maxKeysPerShard_(std::max<size_t>(maxKeys / shardCount, 2)) {}

double RateLimiter::Refilled(const Bucket& bucket, Clock::time_point now) const {
  double seconds = std::chrono::duration<double>(now - bucket.last).count();
  // Callers read the clock before the lock is taken, so `now` may precede bucket.last; the clamp
  // keeps that from draining tokens.
  return std::min(burst_, bucket.tokens + std::max(seconds, 0.0) * perSecond_);
}

bool RateLimiter::Allow(std::string_view key, Clock::time_point now) {
  if (!enabled()) return true;
  Shard& shard = shards_[Hash()(key) % shardCount];
  std::lock_guard<std::mutex> lock(shard.mutex);
  auto it = shard.buckets.find(key);
  if (it == shard.buckets.end()) {
    if (shard.buckets.size() >= maxKeysPerShard_) Sweep(shard, now);
    shard.buckets.emplace(std::string(key), Bucket{burst_ - 1, now});
    return true;
  }
  Bucket& bucket = it->second;
  bucket.tokens = Refilled(bucket, now);
  bucket.last = now;
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

// The caller holds the shard's mutex.
void RateLimiter::Sweep(Shard& shard, Clock::time_point now) {
  std::erase_if(shard.buckets,
                [&](const auto& entry) { return Refilled(entry.second, now) >= burst_; });
  if (shard.buckets.size() > maxKeysPerShard_ / 2) shard.buckets.clear();
}

size_t RateLimiter::keyCount() {
  size_t count = 0;
  for (Shard& shard : shards_) {
    std::lock_guard<std::mutex> lock(shard.mutex);
    count += shard.buckets.size();
  }
  return count;
}

}  // namespace scored
