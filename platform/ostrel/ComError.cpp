// ComError: error text in and out of COM calls through sysrt's thread-local error information.
#include "ostrel/ComError.h"

#include <cstdio>

#include "ostrel/Bstr.h"
#include "ostrel/ComPtr.h"
#include "sysrt/sysrt.h"

namespace {

// Fallback text when the callee left no error information; the HRESULT prints as eight hex digits,
// so E_FAIL reads "0x80004005".
String GenericText(HRESULT result) {
  char text[64];
  std::snprintf(text, sizeof text, "Operation failed (HRESULT 0x%08X).", static_cast<unsigned>(result));
  return FromUtf8(text);
}

}  // namespace

String TakeErrorText() {
  ComPtr<IErrorInfo> info;
  // GetErrorInfo answers S_FALSE when nothing is pending, so only S_OK with an object counts.
  // Reading it also clears it.
  if (GetErrorInfo(0, info.Put()) != S_OK || !info) return {};
  Bstr description;
  if (FAILED(info->GetDescription(description.Put()))) return {};
  return description.Text();
}

void OleCheck(HRESULT result) {
  if (SUCCEEDED(result)) return;
  String text = TakeErrorText();
  if (text.empty()) text = GenericText(result);
  throw EOleException(std::move(text), result);
}

HRESULT SetComError(HRESULT result, StringView text) noexcept {
  try {
    // Copied into a String so that c_str() gives the terminated text CreateErrorInfo needs.
    const String description(text);
    ComPtr<IErrorInfo> info;
    if (SUCCEEDED(CreateErrorInfo(nullptr, description.c_str(), nullptr, info.Put())) && info)
      SetErrorInfo(0, info.Get());
  } catch (...) {
    // Out of memory while describing an error: the HRESULT alone still reports it.
  }
  return result;
}

HRESULT HandleComException(std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const EOleException& e) {
    // An EOleException carrying a success code would read as success to the caller, so it is
    // reported as E_FAIL.
    return SetComError(FAILED(e.ErrorCode()) ? e.ErrorCode() : E_FAIL, e.Message());
  } catch (const Exception& e) {
    return SetComError(E_FAIL, e.Message());
  } catch (const std::exception& e) {
    // Converting the text can itself throw, and this function is noexcept, so plain E_FAIL is
    // returned then.
    try {
      return SetComError(E_FAIL, FromUtf8(e.what()));
    } catch (...) {
      return E_FAIL;
    }
  } catch (...) {
    return SetComError(E_UNEXPECTED, u"Unknown exception.");
  }
}
