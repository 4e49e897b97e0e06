// Growth: how the time of some work grows with its size, for tests that promise work linear in
// its input. A wall-clock bound would fail on a loaded machine and pass a slow algorithm on a
// fast one; the ratio of two sizes does neither: work at four times the size takes about 4 times
// as long when it is linear and about 16 times when it is quadratic. Each size is timed a few
// times, interleaved, and the least time counts (the run the machine's other load disturbed least).
//
//   EXPECT_LT(GrowthFactor([&](size_t n) { Type(String(n, u'x')); }, 16384), kLinearBound);
//
// Pick the size so that the smaller run takes some milliseconds: below that the clock's
// resolution and the work's fixed part decide the ratio.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>

// The bound a linear algorithm stays under with room for noise, and a quadratic one exceeds
// twofold.
inline constexpr double kLinearBound = 8.0;

// How many times longer `work(4 * size)` takes than `work(size)`.
inline double GrowthFactor(const std::function<void(size_t)>& work, size_t size, int runs = 5) {
  const auto seconds = [&](size_t n) {
    const auto start = std::chrono::steady_clock::now();
    work(n);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  double small = std::numeric_limits<double>::max();
  double large = std::numeric_limits<double>::max();
  for (int i = 0; i < runs; ++i) {
    small = std::min(small, seconds(size));
    large = std::min(large, seconds(4 * size));
  }
  return large / std::max(small, 1e-9);
}
