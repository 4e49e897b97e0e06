// FuzzInput: reads typed values off a fuzzer's bytes, front to back. Past the end every value is
// zero or empty, so any input, even an empty one, reads as something.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "rtl/String.h"

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  template <class T>
  T Integer() {
    T value{};
    const size_t taken = Take(sizeof value);
    if (taken > 0) std::memcpy(&value, data_ + position_ - taken, taken);
    return value;
  }
  bool Bool() { return (Integer<uint8_t>() & 1) != 0; }
  double Double() { return Integer<double>(); }
  // Bytes of a length given by the next byte (at most `maximum`).
  std::string Bytes(size_t maximum = 255) {
    const size_t length = Take(std::min<size_t>(Integer<uint8_t>(), maximum));
    return std::string(reinterpret_cast<const char*>(data_ + position_ - length), length);
  }
  // UTF-16 text of any code units, lone surrogates and zeros included.
  String Text(size_t maximum = 127) {
    const std::string bytes = Bytes(2 * maximum);
    String text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
    return text;
  }
  std::string_view Rest() {
    const size_t length = Take(size_ - position_);
    return std::string_view(reinterpret_cast<const char*>(data_ + position_ - length), length);
  }
  bool Empty() const { return position_ >= size_; }

 private:
  size_t Take(size_t wanted) {
    const size_t taken = std::min(wanted, size_ - position_);
    position_ += taken;
    return taken;
  }

  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// Ends the process with the broken promise on standard error: to libFuzzer a crash, to the replay
// test a failed run.
[[noreturn]] void FuzzViolation(std::string_view what);
