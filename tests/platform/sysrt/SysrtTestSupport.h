// Helpers of the sysrt tests: BSTR ownership, the separately loaded peer library and a registry
// file of the test's own.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace sysrt_test
