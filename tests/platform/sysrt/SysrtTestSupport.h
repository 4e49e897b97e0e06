// Helpers of the sysrt tests: BSTR ownership, the separately loaded peer library and a registry
// file of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "peer/Peer.h"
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

// Points OSTREL_REGISTRY at a file in a fresh folder for the life of the object.
class TemporaryRegistry {
 public:
  TemporaryRegistry() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sysrt-registry-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    file_ = folder_ / "registry";
    if (const char* old = std::getenv("OSTREL_REGISTRY")) previous_ = old;
    ::setenv("OSTREL_REGISTRY", file_.c_str(), 1);
  }
  TemporaryRegistry(const TemporaryRegistry&) = delete;
  TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;
  ~TemporaryRegistry() {
    if (previous_)
      ::setenv("OSTREL_REGISTRY", previous_->c_str(), 1);
    else
      ::unsetenv("OSTREL_REGISTRY");
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path& file() const { return file_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::optional<std::string> previous_;
};

}  // namespace sysrt_test
