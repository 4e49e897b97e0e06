// SoapLimits: the checks of a client's bounds and the capped answer buffer.
#include "soap/SoapLimits.h"

#include "rtl/Convert.h"
#include "rtl/Format.h"

String SoapLimitsFault(std::chrono::milliseconds timeout, size_t answerLimit) {
  // A timeout of 0 ms gives "the timeout must be at least 1 ms, not 0 ms".
  if (timeout < kSoapShortestTimeout)
    return Format(u"the timeout must be at least %d ms, not %d ms",
                  {static_cast<int64_t>(kSoapShortestTimeout.count()), static_cast<int64_t>(timeout.count())});
  if (answerLimit == 0) return u"the answer limit must be at least one byte";
  return {};
}

String SoapSizeText(size_t bytes) {
  constexpr size_t kKiB = 1024;
  constexpr size_t kMiB = kKiB * kKiB;
  // Whole mebibytes are named first, then whole kibibytes: 64 << 20 gives "64 MiB", 4096 gives "4
  // KiB", and 1536 gives "1536 bytes".
  if (bytes >= kMiB && bytes % kMiB == 0) return IntToStr(static_cast<int64_t>(bytes / kMiB)) + u" MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return IntToStr(static_cast<int64_t>(bytes / kKiB)) + u" KiB";
  return IntToStr(static_cast<int64_t>(bytes)) + u" bytes";
}

String SoapAnswerTooLarge(size_t answerLimit) {
  return u"the answer is larger than " + SoapSizeText(answerLimit) + u"; the rest was not read";
}

bool SoapAnswerBytes::Append(std::string_view piece) {
  // The piece is compared with the room left instead of adding the sizes, so a limit of SIZE_MAX
  // cannot overflow. Once the answer is too large, every later piece is refused.
  if (tooLarge_ || piece.size() > limit_ - bytes_.size()) {
    tooLarge_ = true;
    return false;
  }
  bytes_.append(piece);
  return true;
}

void SoapAnswerBytes::Clear() {
  bytes_.clear();
  // Clearing the flag lets the same object take a fresh answer.
  tooLarge_ = false;
}
