// ErrorText: how sysrt's own units explain a failure they return, on either platform: an error
// object made with CreateErrorInfo and put in the thread's slot with SetErrorInfo.
#include "sysrt/ErrorInfo.h"

#include <string>

#include "sysrt/Utf.h"
#include "sysrt/sysrt.h"

namespace sysrt {

HRESULT Fail(HRESULT hr, const char16_t* source, std::u16string_view description) {
  SysSetErrorText(source, std::u16string(description).c_str());
  return hr;
}

HRESULT Fail(HRESULT hr, const char16_t* source, std::string_view utf8Description) {
  return Fail(hr, source, FromUtf8(utf8Description));
}

}  // namespace sysrt

SYSRT_API HRESULT SysSetErrorText(const char16_t* source, const char16_t* description) {
  IErrorInfo* info = nullptr;
  const HRESULT hr = CreateErrorInfo(source, description, nullptr, &info);
  if (FAILED(hr)) return hr;
  SetErrorInfo(0, info);
  info->Release();
  return S_OK;
}
