// Helpers of the sysrt tests: BSTR ownership, the separately loaded peer library and a registry
// file of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "peer/Peer.h"
#include "support/TestEnvironment.h"
#include "sysrt/sysrt.h"

namespace sysrt_test {

// The text of a BSTR, which is freed.
inline std::u16string Take(BSTR text) {
  std::u16string copy(text != nullptr ? text : u"", SysStringLen(text));
  SysFreeString(text);
  return copy;
}

// The description of this thread's error information, which is consumed ("" when none).
inline std::u16string TakeErrorDescription() {
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK) return u"";
  BSTR description = nullptr;
  info->GetDescription(&description);
  info->Release();
  return Take(description);
}

inline bool Contains(const std::u16string& text, const std::u16string& part) {
  return text.find(part) != std::u16string::npos;
}

inline std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The peer library, loaded once and kept for the process, like a class library.
inline void* PeerHandle() {
  static void* const handle = SysLoadLibrary(SYSRT_PEER_PATH);
  return handle;
}

template <typename Function>
Function PeerFunction(const char* name) {
  void* const symbol = SysGetProcAddress(PeerHandle(), name);
  if (symbol == nullptr) ADD_FAILURE() << "the peer does not export " << name << ": " << SysLastLoadError();
  return reinterpret_cast<Function>(symbol);
}

using test_env::TemporaryRegistry;

// A VARIANT holding a copy of the text.
inline VARIANT TextVariant(const char16_t* text) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(text);
  return value;
}

// A VARIANT of type code `vt` over bytes that are no value is refused by VariantClear and by
// VariantCopy either way, and neither touches the memory of either side.
inline void ExpectRefusedUntouched(VARTYPE vt) {
  SCOPED_TRACE(vt);
  VARIANT strange;
  std::memset(&strange, 0x5A, sizeof strange);
  strange.vt = vt;
  const VARIANT before = strange;
  EXPECT_EQ(VariantClear(&strange), DISP_E_BADVARTYPE);
  EXPECT_EQ(std::memcmp(&strange, &before, sizeof strange), 0);

  VARIANT good = TextVariant(u"kept");
  const VARIANT goodBefore = good;
  EXPECT_EQ(VariantCopy(&good, &strange), DISP_E_BADVARTYPE);
  EXPECT_EQ(std::memcmp(&good, &goodBefore, sizeof good), 0);
  EXPECT_EQ(VariantCopy(&strange, &good), DISP_E_BADVARTYPE);
  EXPECT_EQ(std::memcmp(&strange, &before, sizeof strange), 0);
  VariantClear(&good);
}

}  // namespace sysrt_test
