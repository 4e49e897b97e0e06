// Library on Windows: modules loaded with LoadLibraryEx (the module's own folder searched for the
// modules it needs), their exports, and the file an address lives in. Paths are UTF-8 on sysrt's
// side, as on Linux, and UTF-16 on the system's.
#include <string>

#include "sysrt/Utf.h"
#include "sysrt/sysrt.h"
#include "sysrt/win32/System.h"

namespace {

thread_local std::string lastLoadError;

void Remember(const std::u16string& error) { lastLoadError = sysrt::ToUtf8(error); }

}  // namespace

SYSRT_API void* SysLoadLibrary(const char* path) {
  if (path == nullptr || *path == '\0') {
    lastLoadError = "no library path was given";
    return nullptr;
  }
  std::u16string error;
  void* const library = sysrt::win32::OpenModule(sysrt::FromUtf8(path), error);
  if (library == nullptr) Remember(error);
  return library;
}

SYSRT_API void* SysGetProcAddress(void* library, const char* name) {
  if (library == nullptr || name == nullptr) {
    lastLoadError = "no library or no symbol name was given";
    return nullptr;
  }
  std::u16string error;
  void* const symbol = sysrt::win32::ModuleSymbol(library, name, error);
  if (symbol == nullptr) Remember(error);
  return symbol;
}

SYSRT_API HRESULT SysFreeLibrary(void* library) {
  if (library == nullptr) return E_INVALIDARG;
  std::u16string error;
  if (sysrt::win32::ReleaseModule(library, error)) return S_OK;
  Remember(error);
  return E_FAIL;
}

SYSRT_API const char* SysLastLoadError() { return lastLoadError.c_str(); }

SYSRT_API int32_t SysGetModuleFileName(const void* address, char* buffer, int32_t size) {
  const std::u16string path = address != nullptr ? sysrt::win32::ModulePathOf(address) : std::u16string();
  return sysrt::CopyToBuffer(sysrt::ToUtf8(path), buffer, size);
}
