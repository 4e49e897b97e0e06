// The plug-in library's entry points: the only symbols a host sees. They forward to the core;
// until the COM object exists they answer that no class is available.
#include <cstdint>
#include <cstring>

#include "sysrt/Com.h"

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
constexpr char kSysAndClassName[] = "PlugKorvex2Brenol.PlugKorvex2BrenolRun";
}

PLUGIN_EXPORT HRESULT DllGetClassObject(const GUID&, const GUID&, void** out) {
  if (out) *out = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

PLUGIN_EXPORT HRESULT DllCanUnloadNow() { return S_OK; }

PLUGIN_EXPORT HRESULT DllRegisterServer() { return E_NOTIMPL; }

PLUGIN_EXPORT HRESULT DllUnregisterServer() { return E_NOTIMPL; }

PLUGIN_EXPORT int32_t PluginGetSysAndClassName(char* buffer) {
  const auto length = static_cast<int32_t>(std::strlen(kSysAndClassName));
  if (buffer) std::memcpy(buffer, kSysAndClassName, static_cast<size_t>(length) + 1);
  return length;
}

PLUGIN_EXPORT void PluginReadyForSilentInstall() {}

PLUGIN_EXPORT void PluginReadyForSuperSilentInstall() {}
