// StandInWindows (internal to sysrt): the state of windows that are not the system's: whether each
// is enabled and whether it is minimised, kept per handle for the life of the process. Thread-safe.
#pragma once

#include <cstdint>

namespace sysrt::standin {

// Returns whether the window was disabled before.
bool Enable(int64_t window, bool enable);
bool Enabled(int64_t window);
void Minimize(int64_t window, bool minimize);
bool Minimized(int64_t window);

}  // namespace sysrt::standin
