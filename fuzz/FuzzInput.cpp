// FuzzInput: the report of a broken promise.
#include "fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

void FuzzViolation(std::string_view what) {
  std::fprintf(stderr, "fuzz target: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}
