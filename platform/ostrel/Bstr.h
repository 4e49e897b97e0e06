// Bstr: the owner of one BSTR, freed through sysrt whichever side allocated it. Text crosses the
// COM boundary only as BSTR; inside, it is String.
#pragma once

#include <utility>

#include "rtl/String.h"
#include "sysrt/sysrt.h"

class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(StringView text) : bstr_(SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()))) {}
  // Takes over a BSTR the caller owns (an out parameter's result).
  static Bstr Adopt(BSTR bstr) {
    Bstr result;
    result.bstr_ = bstr;
    return result;
  }
  Bstr(Bstr&& other) noexcept : bstr_(std::exchange(other.bstr_, nullptr)) {}
  Bstr& operator=(Bstr other) noexcept {
    std::swap(bstr_, other.bstr_);
    return *this;
  }
  ~Bstr() { SysFreeString(bstr_); }

  // For an in parameter: lent, still owned here.
  BSTR Get() const { return bstr_; }
  // For an out parameter: the previous text is freed first.
  BSTR* Put() {
    SysFreeString(std::exchange(bstr_, nullptr));
    return &bstr_;
  }
  // Hands the BSTR over (to return it through an out parameter).
  BSTR Detach() { return std::exchange(bstr_, nullptr); }

  String Text() const { return Text(bstr_); }
  // The text of a borrowed BSTR; a null BSTR is the empty text.
  static String Text(BSTR bstr) { return bstr ? String(bstr, SysStringLen(bstr)) : String(); }

 private:
  BSTR bstr_ = nullptr;
};
