// ClassRegistration: what the registry holds for an in-process server, the same on every system
// (internal to sysrt). CLSID\{id} with an empty default value, CLSID\{id}\InprocServer32 naming the
// library (no ThreadingModel value: the object lives in the apartment of its creator),
// CLSID\{id}\ProgID and <ProgID>\Clsid, each written or removed as one change of the registry, so a
// concurrent reader finds a class wholly registered or not at all (a removal the registry refuses
// removes what it can: sysrt.h). Each system finds the library's path its own way and passes it
// here.
#pragma once

#include <string>

#include "sysrt/sysrt.h"

namespace sysrt {

inline constexpr char16_t kClassesErrorSource[] = u"sysrt classes";

// The GUID's registry text, "{XXXXXXXX-...}".
std::u16string GuidText(const GUID& guid);
// A ProgID names a key of its own: not empty, no backslash.
bool IsProgId(const char16_t* progId);
// Writes the class's keys for the library (progId checked by the caller).
HRESULT RegisterServer(const GUID& clsid, const char16_t* progId, const std::u16string& library);

}  // namespace sysrt
