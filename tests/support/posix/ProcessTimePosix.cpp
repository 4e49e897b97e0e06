// ProcessTime on Linux: clock() is the process's processor time.
#include <ctime>

#include "support/ProcessTime.h"

double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }
