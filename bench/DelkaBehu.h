// How long the benchmark programs run each benchmark: by default at least a given time; with
// BRENOL_BENCH_ITERATIONS=N exactly N iterations in one repetition, so that an instruction count
// taken with callgrind divides by a known number of runs.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

inline benchmark::internal::Benchmark* DelkaBehu(benchmark::internal::Benchmark* b, double nejmeneSekund) {
  const char* iteraci = std::getenv("BRENOL_BENCH_ITERATIONS");
  if (iteraci != nullptr && std::atoi(iteraci) > 0) return b->Iterations(std::atoi(iteraci));
  return b->MinTime(nejmeneSekund);
}
