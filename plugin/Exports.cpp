// The plug-in library's entry points: the only symbols a host sees (exports.map on Linux and
// exports.def on Windows keep everything else local), with the platform's calling convention for
// a COM server's exports. Each forwards to the plug-in object's unit.
#include <cstdint>

#include "core/plgObjekt.h"

MODULE_EXPORT HRESULT COMCALL DllGetClassObject(const GUID& clsid, const GUID& iid, void** out) {
  return plgDllGetClassObject(clsid, iid, out);
}

MODULE_EXPORT HRESULT COMCALL DllCanUnloadNow() { return plgDllCanUnloadNow(); }

MODULE_EXPORT HRESULT COMCALL DllRegisterServer() { return plgDllRegisterServer(); }

MODULE_EXPORT HRESULT COMCALL DllUnregisterServer() { return plgDllUnregisterServer(); }

MODULE_EXPORT int32_t COMCALL PluginGetSysAndClassName(char* buffer) { return plgPluginGetSysAndClassName(buffer); }

// Its presence tells the host that the plug-in supports the silent installation.
MODULE_EXPORT void COMCALL PluginReadyForSilentInstall() {}

// Its presence tells the host that the plug-in supports the fully unattended installation.
MODULE_EXPORT void COMCALL PluginReadyForSuperSilentInstall() {}
