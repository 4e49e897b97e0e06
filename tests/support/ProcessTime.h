// ProcessTime: the processor time the process has used, in seconds, for tests that compare the
// cost of work (support/Growth.h). The C library's clock() gives it on Linux; on Windows its
// clock() is the wall clock, so the system's process times are read there.
#pragma once

double ProcessorSeconds();
