// Descriptor: an owned POSIX file descriptor, closed when it goes out of scope. Header-only, for
// sysrt's own units and the substitute host, which both handle files below the C++ streams (to
// lock, to refuse what is no regular file, to replace a file by rename).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Appends what is left to read to `text`, stopping once more than `limit` bytes were appended
  // (so a caller sees there was more than it takes); 0, or the errno of a failed read.
  int ReadAll(std::string& text, size_t limit = SIZE_MAX) const {
    char chunk[65536];
    for (size_t appended = 0; appended <= limit;) {
      const ssize_t got = ::read(fd_, chunk, sizeof chunk);
      if (got == 0) return 0;
      if (got < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      text.append(chunk, static_cast<size_t>(got));
      appended += static_cast<size_t>(got);
    }
    return 0;
  }
  // Closes now and reports whether the close succeeded (a late write error shows here).
  bool Close() { return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0; }

 private:
  void Reset() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

  int fd_;
};
