// The plug-in library's entry points: the only symbols a host sees (exports.map keeps everything
// else local). Each forwards to the plug-in object's unit.
#include <cstdint>

#include "core/plgObjekt.h"

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

PLUGIN_EXPORT HRESULT DllGetClassObject(const GUID& clsid, const GUID& iid, void** out) {
  return plgDllGetClassObject(clsid, iid, out);
}

PLUGIN_EXPORT HRESULT DllCanUnloadNow() { return plgDllCanUnloadNow(); }

PLUGIN_EXPORT HRESULT DllRegisterServer() { return plgDllRegisterServer(); }

PLUGIN_EXPORT HRESULT DllUnregisterServer() { return plgDllUnregisterServer(); }

PLUGIN_EXPORT int32_t PluginGetSysAndClassName(char* buffer) { return plgPluginGetSysAndClassName(buffer); }

// Its presence tells the host that the plug-in supports the silent installation.
PLUGIN_EXPORT void PluginReadyForSilentInstall() {}

// Its presence tells the host that the plug-in supports the fully unattended installation.
PLUGIN_EXPORT void PluginReadyForSuperSilentInstall() {}
