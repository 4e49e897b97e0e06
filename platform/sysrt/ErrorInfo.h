// ErrorInfo: the internal side of error information. The exported functions (CreateErrorInfo,
// SetErrorInfo, GetErrorInfo, SysSetErrorText) are declared in sysrt.h; this is how sysrt's own
// units explain a failure they return.
#pragma once

#include <string_view>

#include "sysrt/Com.h"

namespace sysrt {

// Puts an error object with `source` and `description` in the calling thread's slot and returns
// `hr`, so that a failure and its explanation leave together.
HRESULT Fail(HRESULT hr, const char16_t* source, std::u16string_view description);
HRESULT Fail(HRESULT hr, const char16_t* source, std::string_view utf8Description);

}  // namespace sysrt
