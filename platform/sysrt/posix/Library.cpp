// Library: loading shared libraries, finding their symbols and the file a given address lives in
// (declared in sysrt.h). A failure keeps the loader's own explanation for the calling thread.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "sysrt/Utf.h"
#include "sysrt/sysrt.h"

namespace {

// One error text per thread; the pointer SysLastLoadError returns stays valid until this thread's
// next failure replaces the text.
thread_local std::string lastLoadError;

// dlerror returns the pending message and clears it; the fallback covers a null result.
void RememberLoaderError(const char* fallback) {
  const char* text = dlerror();
  lastLoadError = text != nullptr ? text : fallback;
}

std::string ExecutablePath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

// The full path of the object that `map` describes; the main program's entry has no name.
std::string PathOf(const link_map* map, const char* loaderName) {
  // The main program's entry has an empty name, so its path comes from /proc/self/exe instead.
  if (map != nullptr && (map->l_name == nullptr || map->l_name[0] == '\0')) return ExecutablePath();
  const std::filesystem::path name(loaderName != nullptr ? loaderName : "");
  // A relative loader name is made absolute against the current working folder; if that fails, the
  // name is returned as given.
  if (name.empty() || name.is_absolute()) return name.string();
  std::error_code error;
  const auto absolute = std::filesystem::absolute(name, error);
  return error ? name.string() : absolute.string();
}

}  // namespace

SYSRT_API void* SysLoadLibrary(const char* path) {
  if (path == nullptr || *path == '\0') {
    lastLoadError = "no library path was given";
    return nullptr;
  }
  // RTLD_NOW makes unresolved symbols fail here rather than on first use; RTLD_LOCAL keeps the
  // library's symbols out of later lookups.
  void* const library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) RememberLoaderError("the library cannot be loaded");
  return library;
}

SYSRT_API void* SysGetProcAddress(void* library, const char* name) {
  if (library == nullptr || name == nullptr) {
    lastLoadError = "no library or no symbol name was given";
    return nullptr;
  }
  // Clears any earlier error so that a failure message read below belongs to this lookup.
  dlerror();
  void* const symbol = dlsym(library, name);
  if (symbol == nullptr) RememberLoaderError("the symbol is not there");
  return symbol;
}

SYSRT_API HRESULT SysFreeLibrary(void* library) {
  if (library == nullptr) return E_INVALIDARG;
  if (dlclose(library) == 0) return S_OK;
  RememberLoaderError("the library cannot be unloaded");
  return E_FAIL;
}

SYSRT_API const char* SysLastLoadError() { return lastLoadError.c_str(); }

SYSRT_API int32_t SysGetModuleFileName(const void* address, char* buffer, int32_t size) {
  Dl_info info{};
  link_map* map = nullptr;
  // A zero from dladdr1 means no loaded object contains the address, so an empty path is copied
  // out.
  if (address == nullptr || dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0)
    return sysrt::CopyToBuffer(std::string(), buffer, size);
  return sysrt::CopyToBuffer(PathOf(map, info.dli_fname), buffer, size);
}
