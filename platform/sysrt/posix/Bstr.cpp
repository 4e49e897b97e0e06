// Bstr: allocation of BSTRs (declared in sysrt.h). The block is [uint32 byte length][text][zero]
// and the BSTR points at the text, so any module that links sysrt may free what another allocated.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "sysrt/sysrt.h"

namespace {

// The prefix is a byte count held in a uint32, so the longest text is bounded by it (and by the
// room the prefix and the terminating zero take).
constexpr uint32_t kMaxLength =
    (std::numeric_limits<uint32_t>::max() - sizeof(uint32_t) - sizeof(char16_t)) / sizeof(char16_t);

char* BlockOf(BSTR text) { return reinterpret_cast<char*>(text) - sizeof(uint32_t); }

}  // namespace

SYSRT_API BSTR SysAllocStringLen(const char16_t* text, uint32_t length) {
  if (length > kMaxLength) return nullptr;
  const size_t bytes = size_t{length} * sizeof(char16_t);
  char* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(char16_t)));
  if (block == nullptr) return nullptr;
  const auto byteLength = static_cast<uint32_t>(bytes);
  std::memcpy(block, &byteLength, sizeof byteLength);
  char* body = block + sizeof(uint32_t);
  if (text != nullptr)
    std::memcpy(body, text, bytes);
  else
    std::memset(body, 0, bytes);
  std::memset(body + bytes, 0, sizeof(char16_t));
  return reinterpret_cast<BSTR>(body);
}

SYSRT_API BSTR SysAllocString(const char16_t* text) {
  if (text == nullptr) return nullptr;
  size_t length = 0;
  while (text[length] != u'\0') ++length;
  if (length > kMaxLength) return nullptr;
  return SysAllocStringLen(text, static_cast<uint32_t>(length));
}

SYSRT_API void SysFreeString(BSTR text) {
  if (text != nullptr) std::free(BlockOf(text));
}

SYSRT_API uint32_t SysStringByteLen(BSTR text) {
  if (text == nullptr) return 0;
  uint32_t byteLength = 0;
  std::memcpy(&byteLength, BlockOf(text), sizeof byteLength);
  return byteLength;
}

SYSRT_API uint32_t SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(char16_t); }
