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

SYSRT_API HRESULT CoUnregisterInprocServer(const GUID& clsid, const char16_t* progId) {
  if (!sysrt::IsProgId(progId))
    return sysrt::Fail(E_INVALIDARG, sysrt::kClassesErrorSource, u"A class needs a ProgID without backslashes.");
  const std::u16string key = u"CLSID\\" + sysrt::GuidText(clsid);
  const RegChange changes[] = {
      {kRegDeleteTree, key.c_str(), nullptr, nullptr},
      {kRegDeleteTree, progId, nullptr, nullptr},
  };
  return RegApplyChanges(changes, static_cast<int32_t>(std::size(changes)));
}
