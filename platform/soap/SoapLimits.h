// SoapLimits: the bounds every transport of SoapClient keeps, whatever carries the bytes.
//
// An answer is kept up to a limit (kSoapAnswerLimit unless a client is given another): a language
// archive is tens of kilobytes, so 64 MiB leaves ample headroom while a portal that sends without
// end cannot take the process's memory. A transport hands each piece it receives to
// SoapAnswerBytes, which keeps nothing past the limit and tells the transport to stop reading.
//
// A timeout bounds each whole call and is never shorter than kSoapShortestTimeout: transports
// take 0 as "no timeout", so a shorter one would wait without end instead of giving up at once.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "rtl/String.h"

inline constexpr size_t kSoapAnswerLimit = size_t{64} << 20;
inline constexpr std::chrono::milliseconds kSoapShortestTimeout{1};

// Why a client may not use these bounds ("the timeout must be at least 1 ms", ...), or empty when
// it may.
String SoapLimitsFault(std::chrono::milliseconds timeout, size_t answerLimit);

// A size as people read it: "64 MiB", "4 KiB", "1000 bytes".
String SoapSizeText(size_t bytes);

// Why a call fails whose answer passed the limit: "the answer is larger than 64 MiB; the rest was
// not read".
String SoapAnswerTooLarge(size_t answerLimit);

// The bytes of one answer, at most `limit` of them.
class SoapAnswerBytes {
 public:
  explicit SoapAnswerBytes(size_t limit) : limit_(limit) {}

  // Keeps the piece and returns true, or, when it would pass the limit, keeps none of it, marks
  // the answer as too large and returns false: the transport stops reading then.
  bool Append(std::string_view piece);
  bool TooLarge() const { return tooLarge_; }
  size_t Limit() const { return limit_; }
  std::string& Bytes() { return bytes_; }
  // Forgets what was kept (the answer of a redirect, before the next address is read).
  void Clear();

 private:
  size_t limit_;
  bool tooLarge_ = false;
  std::string bytes_;
};
