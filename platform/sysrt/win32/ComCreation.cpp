// ComCreation on Windows: classes are created through the system's COM (ole32), which reads the
// registration from the registry and loads the server itself; registering an in-process server
// writes the keys the system reads. Error objects are the system's.
#include <iterator>
#include <string>

#include "sysrt/ClassRegistration.h"
#include "sysrt/ErrorInfo.h"
#include "sysrt/sysrt.h"
#include "sysrt/win32/System.h"

SYSRT_API HRESULT CoRegisterInprocServer(const GUID& clsid, const char16_t* progId, const void* addressInLibrary) {
  if (!sysrt::IsProgId(progId))
    return sysrt::Fail(E_INVALIDARG, sysrt::kClassesErrorSource, u"A class needs a ProgID without backslashes.");
  const std::u16string library = sysrt::win32::ModulePathOf(addressInLibrary);
  if (library.empty())
    return sysrt::Fail(E_INVALIDARG, sysrt::kClassesErrorSource,
                       u"No loaded library holds the class " + sysrt::GuidText(clsid) + u".");
  return sysrt::RegisterServer(clsid, progId, library);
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
