// ClassRegistration: the registry keys of an in-process server, and their removal.
#include "sysrt/ClassRegistration.h"

#include <iterator>
#include <string_view>

#include "sysrt/ErrorInfo.h"

namespace sysrt {

std::u16string GuidText(const GUID& guid) {
  char16_t buffer[kGuidTextSize];
  StringFromGUID2(guid, buffer, kGuidTextSize);
  return buffer;
}

bool IsProgId(const char16_t* progId) {
  return progId != nullptr && *progId != u'\0' && std::u16string_view(progId).find(u'\\') == std::u16string_view::npos;
}

HRESULT RegisterServer(const GUID& clsid, const char16_t* progId, const std::u16string& library) {
  const std::u16string id = GuidText(clsid);
  const std::u16string key = u"CLSID\\" + id;
  const std::u16string server = key + u"\\InprocServer32";
  const std::u16string progIdKey = key + u"\\ProgID";
  const std::u16string clsidKey = std::u16string(progId) + u"\\Clsid";
  const RegChange changes[] = {
      {kRegSetValue, key.c_str(), nullptr, u""},
      {kRegSetValue, server.c_str(), nullptr, library.c_str()},
      {kRegSetValue, progIdKey.c_str(), nullptr, progId},
      {kRegSetValue, clsidKey.c_str(), nullptr, id.c_str()},
  };
  const HRESULT hr = RegApplyChanges(changes, static_cast<int32_t>(std::size(changes)));
  return hr == S_FALSE ? S_OK : hr;
}

}  // namespace sysrt

namespace {

// The description of the error object the last failed call left, taken from the thread's slot.
std::u16string TakeErrorText() {
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || info == nullptr) return {};
  BSTR description = nullptr;
  std::u16string text;
  if (SUCCEEDED(info->GetDescription(&description)) && description != nullptr)
    text.assign(description, SysStringLen(description));
  SysFreeString(description);
  info->Release();
  return text;
}

}  // namespace

// Both trees go in one change, so a host reading the registry meanwhile finds the class wholly
// registered or not at all. When the registry refuses that change (a key whose access control
// keeps it from us), removal is not all or nothing: each tree then goes on its own, so the one the
// system keeps does not keep the other registered for a library that is about to go, and what is
// left is reported, each tree with its reason.
SYSRT_API HRESULT CoUnregisterInprocServer(const GUID& clsid, const char16_t* progId) {
  if (!sysrt::IsProgId(progId))
    return sysrt::Fail(E_INVALIDARG, sysrt::kClassesErrorSource, u"A class needs a ProgID without backslashes.");
  const std::u16string key = u"CLSID\\" + sysrt::GuidText(clsid);
  const RegChange changes[] = {
      {kRegDeleteTree, key.c_str(), nullptr, nullptr},
      {kRegDeleteTree, progId, nullptr, nullptr},
  };
  const HRESULT whole = RegApplyChanges(changes, static_cast<int32_t>(std::size(changes)));
  if (SUCCEEDED(whole)) return whole;
  HRESULT result = S_FALSE;
  HRESULT failure = S_OK;
  std::u16string why;
  for (const RegChange& change : changes) {
    const HRESULT hr = RegApplyChanges(&change, 1);
    if (SUCCEEDED(hr)) {
      if (hr == S_OK) result = S_OK;
      continue;
    }
    if (SUCCEEDED(failure)) failure = hr;
    const std::u16string text = TakeErrorText();
    if (why.find(text) == std::u16string::npos) why += (why.empty() ? u"" : u" ") + text;
  }
  return FAILED(failure) ? sysrt::Fail(failure, sysrt::kClassesErrorSource, why) : result;
}
