// Growth: how the time of some work grows with its size, for tests that promise work linear in
// its input. A bound in seconds would fail on a loaded machine and pass a slow algorithm on a
// fast one; the ratio of two sizes does neither: work at kGrowthStep times the size takes about
// 16 times as long when it is linear and about 256 times when it is quadratic. Time is the
// process's processor time, not the clock's: on a machine shared with other work the larger run
// spans more time slices than the smaller, and the clock would count the others' share. Each size
// is timed a few times, interleaved, and the least time counts.
//
//   EXPECT_LT(GrowthFactor([&](size_t n) { Type(String(n, u'x')); }, 4096), kLinearBound);
//
// kLinearBound lies midway (geometrically) between the two: it leaves linear work four times the
// room (for the larger size outgrowing the caches, and the smaller one's fixed costs) and catches
// quadratic work four times over. Pick the size so that the smaller run takes about a millisecond
// or more; work is repeated until its time can be told from the clock's resolution (some systems
// count processor time in steps of 15 ms), and the time of one repetition counts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>

#include "support/ProcessTime.h"

inline constexpr size_t kGrowthStep = 16;
inline constexpr double kLinearBound = 64.0;

// How many times longer `work(kGrowthStep * size)` takes than `work(size)`.
inline double GrowthFactor(const std::function<void(size_t)>& work, size_t size, int runs = 3) {
  const auto seconds = [&](size_t n) {
    constexpr double kMeasurable = 0.05;
    const double start = ProcessorSeconds();
    double elapsed = 0;
    int repetitions = 0;
    do {
      work(n);
      ++repetitions;
      elapsed = ProcessorSeconds() - start;
    } while (elapsed < kMeasurable);
    return elapsed / repetitions;
  };
  double small = std::numeric_limits<double>::max();
  double large = std::numeric_limits<double>::max();
  for (int i = 0; i < runs; ++i) {
    small = std::min(small, seconds(size));
    large = std::min(large, seconds(kGrowthStep * size));
  }
  return large / std::max(small, 1e-9);
}
