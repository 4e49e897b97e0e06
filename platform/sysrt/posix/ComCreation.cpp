// ComCreation: registering in-process servers, finding a class through the registry and creating
// its objects (declared in sysrt.h). A class's library is named by the default value of
// CLSID\{id}\InprocServer32; it is loaded once and stays loaded for the rest of the process, as
// objects and class factories it handed out may live anywhere. A registration is one change of
// the registry, so a concurrent reader finds a class wholly registered or not at all.
#include <iterator>
#include <string>
#include <string_view>

#include "sysrt/ClassRegistration.h"
#include "sysrt/ErrorInfo.h"
#include "sysrt/Utf.h"
#include "sysrt/sysrt.h"

namespace {

using sysrt::IsProgId;
constexpr const char16_t* kErrorSource = sysrt::kClassesErrorSource;

using GetClassObjectFunction = HRESULT (*)(const GUID& clsid, const GUID& iid, void** out);

std::u16string TextOf(const GUID& guid) { return sysrt::GuidText(guid); }

// Reads a default value; REGDB_E_KEYMISSING when it is not there (or empty).
HRESULT ReadDefault(const std::u16string& keyPath, std::u16string& text) {
  BSTR value = nullptr;
  const HRESULT hr = RegGetValue(keyPath.c_str(), nullptr, &value);
  if (SUCCEEDED(hr)) text.assign(value, SysStringLen(value));
  SysFreeString(value);
  if (SUCCEEDED(hr) && text.empty()) return REGDB_E_KEYMISSING;
  return hr;
}

HRESULT LibraryOf(const GUID& clsid, std::u16string& library) {
  const std::u16string key = u"CLSID\\" + TextOf(clsid) + u"\\InprocServer32";
  const HRESULT hr = ReadDefault(key, library);
  if (hr == REGDB_E_KEYMISSING)
    return sysrt::Fail(REGDB_E_CLASSNOTREG, kErrorSource,
                       u"The class " + TextOf(clsid) + u" is not registered (" + key + u" is missing).");
  return hr;
}

// The path of the library holding `address`, as the loader names it (bytes, not always UTF-8).
std::string ModulePath(const void* address) {
  std::string path(256, '\0');
  for (;;) {
    const int32_t length = SysGetModuleFileName(address, path.data(), static_cast<int32_t>(path.size()));
    if (length < static_cast<int32_t>(path.size())) {
      path.resize(static_cast<size_t>(length));
      return path;
    }
    path.assign(static_cast<size_t>(length) + 1, '\0');
  }
}

}  // namespace

SYSRT_API HRESULT CoRegisterInprocServer(const GUID& clsid, const char16_t* progId, const void* addressInLibrary) {
  if (!IsProgId(progId)) return sysrt::Fail(E_INVALIDARG, kErrorSource, u"A class needs a ProgID without backslashes.");
  const std::string path = ModulePath(addressInLibrary);
  if (path.empty())
    return sysrt::Fail(E_INVALIDARG, kErrorSource, u"No loaded library holds the class " + TextOf(clsid) + u".");
  if (!sysrt::IsValidUtf8(path))
    return sysrt::Fail(E_INVALIDARG, kErrorSource,
                       "The library " + sysrt::EscapeInvalidUtf8(path) +
                           " cannot be registered: its path is not UTF-8 text, which the registry keeps, so the "
                           "class could not be found from it again. Move the library to a folder whose name is "
                           "UTF-8 and register it there.");
  return sysrt::RegisterServer(clsid, progId, sysrt::FromUtf8(path));
}

SYSRT_API HRESULT CLSIDFromProgID(const char16_t* progId, GUID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = GUID{};
  if (progId == nullptr) return E_INVALIDARG;
  const std::u16string name(progId);
  if (name.empty() || name.find(u'\\') != std::u16string::npos)
    return sysrt::Fail(CO_E_CLASSSTRING, kErrorSource, u"\"" + name + u"\" is not a class name.");
  std::u16string text;
  const HRESULT hr = ReadDefault(name + u"\\Clsid", text);
  if (hr == REGDB_E_KEYMISSING)
    return sysrt::Fail(CO_E_CLASSSTRING, kErrorSource, u"The class " + name + u" is not registered.");
  if (FAILED(hr)) return hr;
  if (FAILED(CLSIDFromString(text.c_str(), clsid)))
    return sysrt::Fail(CO_E_CLASSSTRING, kErrorSource,
                       u"The class " + name + u" is registered with the malformed class ID " + text + u".");
  return S_OK;
}

SYSRT_API HRESULT CoGetClassObject(const GUID& clsid, const GUID& iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  std::u16string library;
  if (const HRESULT hr = LibraryOf(clsid, library); FAILED(hr)) return hr;
  void* const handle = SysLoadLibrary(sysrt::ToUtf8(library).c_str());
  if (handle == nullptr)
    return sysrt::Fail(CO_E_DLLNOTFOUND, kErrorSource,
                       u"The library " + library + u" of the class " + TextOf(clsid) +
                           u" cannot be loaded: " + sysrt::FromUtf8(SysLastLoadError()));
  const auto getClassObject =
      reinterpret_cast<GetClassObjectFunction>(SysGetProcAddress(handle, "DllGetClassObject"));
  if (getClassObject == nullptr)
    return sysrt::Fail(CO_E_ERRORINDLL, kErrorSource,
                       u"The library " + library + u" does not export DllGetClassObject: " +
                           sysrt::FromUtf8(SysLastLoadError()));
  return getClassObject(clsid, iid, out);
}

SYSRT_API HRESULT CoCreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  void* factoryPointer = nullptr;
  if (const HRESULT hr = CoGetClassObject(clsid, IID_IClassFactory, &factoryPointer); FAILED(hr)) return hr;
  auto* const factory = static_cast<IClassFactory*>(factoryPointer);
  const HRESULT hr = factory->CreateInstance(outer, iid, out);
  factory->Release();
  return hr;
}

SYSRT_API HRESULT CoInitialize(void*) { return S_OK; }

SYSRT_API void CoUninitialize() {}
