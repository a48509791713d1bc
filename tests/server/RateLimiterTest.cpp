#include "server/RateLimiter.h"

#include <gtest/gtest.h>

#include <string>

namespace scored {
namespace {

using Clock = RateLimiter::Clock;
using std::chrono::milliseconds;

TEST(RateLimiter, BurstThenRefillByKey) {
  RateLimiter limiter(2, 3);  // 2 per second, bursts of 3
  Clock::time_point t0{};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t0)) << i;
  EXPECT_FALSE(limiter.Allow("a", t0));
  EXPECT_TRUE(limiter.Allow("b", t0));  // keys have their own buckets
  EXPECT_FALSE(limiter.Allow("a", t0 + milliseconds(400)));
  EXPECT_TRUE(limiter.Allow("a", t0 + milliseconds(500)));  // one more after half a second
  EXPECT_FALSE(limiter.Allow("a", t0 + milliseconds(500)));
  // A long pause refills to the burst, not beyond.
  Clock::time_point later = t0 + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", later)) << i;
  EXPECT_FALSE(limiter.Allow("a", later));
}

TEST(RateLimiter, RateZeroLetsEverythingThrough) {
  RateLimiter limiter(0, 1);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(limiter.Allow("a", Clock::time_point{}));
  EXPECT_EQ(limiter.keyCount(), 0u);
}

TEST(RateLimiter, KeyTableStaysBounded) {
  RateLimiter limiter(1, 1, 1600);
  Clock::time_point t0{};
  for (int i = 0; i < 20000; ++i) limiter.Allow("k" + std::to_string(i), t0);
  EXPECT_LE(limiter.keyCount(), 1600u);
  // Keys that wait long enough to be full again are the ones forgotten first.
  Clock::time_point later = t0 + std::chrono::seconds(10);
  for (int i = 0; i < 20000; ++i) limiter.Allow("n" + std::to_string(i), later);
  EXPECT_LE(limiter.keyCount(), 1600u);
}

}  // namespace
}  // namespace scored
