// StandInWindows: two sets of handles, the disabled and the minimised stand-in windows.
#include "sysrt/StandInWindows.h"

#include <mutex>
#include <set>

namespace sysrt::standin {

namespace {

struct States {
  std::mutex mutex;
  std::set<int64_t> disabled;
  std::set<int64_t> minimized;
};

States& Windows() {
  static States states;
  return states;
}

// Puts the handle into the set or takes it out; returns whether it was in.
bool Mark(std::set<int64_t>& set, int64_t window, bool in) {
  const bool was = set.count(window) > 0;
  if (in) {
    set.insert(window);
  } else {
    set.erase(window);
  }
  return was;
}

}  // namespace

bool Enable(int64_t window, bool enable) {
  States& s = Windows();
  const std::lock_guard lock(s.mutex);
  return Mark(s.disabled, window, !enable);
}

bool Enabled(int64_t window) {
  States& s = Windows();
  const std::lock_guard lock(s.mutex);
  return s.disabled.count(window) == 0;
}

void Minimize(int64_t window, bool minimize) {
  States& s = Windows();
  const std::lock_guard lock(s.mutex);
  Mark(s.minimized, window, minimize);
}

bool Minimized(int64_t window) {
  States& s = Windows();
  const std::lock_guard lock(s.mutex);
  return s.minimized.count(window) > 0;
}

}  // namespace sysrt::standin
