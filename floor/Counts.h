// Whole-number rules for saved totals and counters: additions that stop at the int range
// instead of overflowing, and clamping into a valid range.
#pragma once

#include <algorithm>
#include <climits>

// a + b, held at INT_MIN / INT_MAX instead of overflowing.
inline int AddCapped(int a, int b) {
  long long sum = static_cast<long long>(a) + static_cast<long long>(b);
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// Adds `amount` to a counter in place, held inside the int range.
inline void AddTo(int& counter, int amount) {
  counter = AddCapped(counter, amount);
}
