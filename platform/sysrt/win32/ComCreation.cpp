// ComCreation on Windows: classes are created through the system's COM (ole32), which reads the
// registration from the registry and loads the server itself; registering an in-process server
// writes the keys the system reads. Error objects are the system's.
#include <iterator>
#include <string>

#include "sysrt/ErrorInfo.h"
#include "sysrt/Utf.h"
#include "sysrt/sysrt.h"
#include "sysrt/win32/System.h"

namespace {

constexpr char16_t kErrorSource[] = u"sysrt classes";

std::u16string TextOf(const GUID& guid) {
  char16_t buffer[kGuidTextSize];
  StringFromGUID2(guid, buffer, kGuidTextSize);
  return buffer;
}

bool IsProgId(const char16_t* progId) {
  return progId != nullptr && *progId != u'\0' && std::u16string_view(progId).find(u'\\') == std::u16string_view::npos;
}

}  // namespace

SYSRT_API HRESULT CoRegisterInprocServer(const GUID& clsid, const char16_t* progId, const void* addressInLibrary) {
  if (!IsProgId(progId)) return sysrt::Fail(E_INVALIDARG, kErrorSource, u"A class needs a ProgID without backslashes.");
  const std::u16string library = sysrt::win32::ModulePathOf(addressInLibrary);
  if (library.empty())
    return sysrt::Fail(E_INVALIDARG, kErrorSource, u"No loaded library holds the class " + TextOf(clsid) + u".");
  const std::u16string id = TextOf(clsid);
  const std::u16string key = u"CLSID\\" + id;
  const std::u16string server = key + u"\\InprocServer32";
  const std::u16string progIdKey = key + u"\\ProgID";
  const std::u16string clsidKey = std::u16string(progId) + u"\\Clsid";
  // No ThreadingModel value: the object lives in the single-threaded apartment of its creator.
  const RegChange changes[] = {
      {kRegSetValue, key.c_str(), nullptr, u""},
      {kRegSetValue, server.c_str(), nullptr, library.c_str()},
      {kRegSetValue, progIdKey.c_str(), nullptr, progId},
      {kRegSetValue, clsidKey.c_str(), nullptr, id.c_str()},
  };
  const HRESULT hr = RegApplyChanges(changes, static_cast<int32_t>(std::size(changes)));
  return hr == S_FALSE ? S_OK : hr;
}

SYSRT_API HRESULT CoUnregisterInprocServer(const GUID& clsid, const char16_t* progId) {
  if (!IsProgId(progId)) return sysrt::Fail(E_INVALIDARG, kErrorSource, u"A class needs a ProgID without backslashes.");
  const std::u16string key = u"CLSID\\" + TextOf(clsid);
  const RegChange changes[] = {
      {kRegDeleteTree, key.c_str(), nullptr, nullptr},
      {kRegDeleteTree, progId, nullptr, nullptr},
  };
  return RegApplyChanges(changes, static_cast<int32_t>(std::size(changes)));
}

SYSRT_API HRESULT CoGetClassObject(const GUID& clsid, const GUID& iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  return sysrt::win32::GetClassObject(&clsid, &iid, out);
}

SYSRT_API HRESULT CoCreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  return sysrt::win32::CreateInstance(&clsid, outer, &iid, out);
}

SYSRT_API HRESULT CreateErrorInfo(const char16_t* source, const char16_t* description, const GUID* guid,
                                  IErrorInfo** info) {
  if (info == nullptr) return E_POINTER;
  void* object = nullptr;
  const HRESULT hr = sysrt::win32::NewErrorInfo(source, description, guid, &object);
  *info = static_cast<IErrorInfo*>(object);
  return hr;
}
