#pragma once
// Counters of the stored records stop at the largest int instead of wrapping.
#include <climits>

namespace profile {

inline int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
  return sum;
}

inline void SaturatingIncrement(int& counter) { counter = SaturatingAdd(counter, 1); }

}  // namespace profile
