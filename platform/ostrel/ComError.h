// ComError: errors across the COM boundary, in both directions. A caller turns a failed HRESULT
// into an EOleException carrying the callee's error text (OleCheck); an implementation turns its
// exceptions back into a failed HRESULT with the message as error information (ComCall), or
// reports a failure of its own with SetComError. Error information is thread-local in sysrt and
// is read once, so OleCheck must run right after the failed call.
#pragma once

#include <exception>
#include <utility>

#include "rtl/Exceptions.h"
#include "rtl/String.h"
#include "sysrt/Com.h"

// A failed COM call as an exception: the error text of the callee and its HRESULT.
class EOleException : public Exception {
 public:
  EOleException(String message, HRESULT code) : Exception(std::move(message)), code_(code) {}
  HRESULT ErrorCode() const noexcept { return code_; }

 private:
  HRESULT code_;
};

// Raises EOleException when `result` is a failure; its message is the pending error text, or a
// generic text naming the HRESULT when the callee left none.
void OleCheck(HRESULT result);

// Sets the error information that accompanies a failure and returns `result`, so that an
// implementation can write `return SetComError(E_FAIL, u"...");`.
HRESULT SetComError(HRESULT result, StringView text) noexcept;

// Takes the pending error information's text; empty when there is none.
String TakeErrorText();

// The HRESULT for the exception being handled, with its message set as error information: an
// EOleException keeps its code, any other exception is E_FAIL, anything unknown E_UNEXPECTED.
HRESULT HandleComException(std::exception_ptr error) noexcept;

// Runs the body of a COM method of our own: S_OK when it returns, a failure with the exception's
// message as error information when it throws. Nothing escapes across the boundary.
template <class Body>
HRESULT ComCall(Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
    return S_OK;
  } catch (...) {
    return HandleComException(std::current_exception());
  }
}
