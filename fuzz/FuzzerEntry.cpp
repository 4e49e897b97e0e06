// The libFuzzer entry of one fuzz target; which one is chosen when the program is built
// (BRENOL_FUZZ_ENTRY names the entry function of FuzzTargets.h).
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return BRENOL_FUZZ_ENTRY(data, size); }
