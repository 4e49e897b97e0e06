// Variant: the owner of one VARIANT (the COM value the host hands over for IDs, field values and
// picks) with the conversions the units need. Copies are deep (a BSTR is duplicated, an unknown
// gets one more reference); destruction clears the value through sysrt, so either side may have
// allocated it.
//
// Conversions follow the platform's variant rules:
// - Empty reads as 0, false, the zero date or the empty text; Null reads as the empty text
//   (ToString) and is an error for every other conversion (test IsNull first).
// - Text converts to numbers when it is one (integers in any of StrToInt's forms, decimals with the
//   process-wide decimal separator or "."), to a date when it is yyyy-mm-dd or yyyymmdd with an
//   optional time hh:nn[:ss[.zzz]], to a Boolean when it is True/False or a number.
// - Floating values round to integers half to even; a value out of the target's range is an error.
// - A Boolean is -1 (true) or 0 as a number.
// Every conversion a value does not take, and a VARIANT of a type this layer does not know, raises
// EVariantError naming both types; nothing reads a payload of the wrong type.
#pragma once

#include <concepts>
#include <cstdint>

#include "rtl/DateTime.h"
#include "rtl/String.h"
#include "sysrt/sysrt.h"

class Variant {
 public:
  Variant() noexcept;  // Empty
  ~Variant();
  Variant(const Variant& other);
  Variant(Variant&& other) noexcept;
  Variant& operator=(Variant other) noexcept;

  static Variant Null();
  static Variant FromDate(TDateTime value);
  // A deep copy of a VARIANT someone else owns.
  static Variant CopyOf(const VARIANT& raw);

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char16_t> && !std::same_as<T, char>)
  Variant(T value) : Variant() {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
      SetInt32(static_cast<int32_t>(value));
    } else if constexpr (std::is_unsigned_v<T> && sizeof(T) <= 2) {
      SetInt32(static_cast<int32_t>(value));
    } else if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) {
      SetUnsigned64(static_cast<uint64_t>(value));
    } else {
      SetInt64(static_cast<int64_t>(value));
    }
  }
  Variant(double value) noexcept;       // NOLINT(google-explicit-constructor)
  Variant(bool value) noexcept;         // NOLINT(google-explicit-constructor)
  Variant(StringView text);             // NOLINT(google-explicit-constructor)
  Variant(const String& text);          // NOLINT(google-explicit-constructor)
  Variant(const char16_t* text);        // NOLINT(google-explicit-constructor)
  Variant(const char*) = delete;        // narrow text: convert it first
  template <typename T>
  Variant(T*) = delete;                 // other pointers would silently become Booleans

  VARTYPE Type() const noexcept { return value_.vt; }
  // The platform's name of the type, for messages: "Empty", "Null", "Integer", "String", ...
  String TypeName() const;
  bool IsEmpty() const noexcept { return value_.vt == VT_EMPTY; }
  bool IsNull() const noexcept { return value_.vt == VT_NULL; }
  bool IsNullOrEmpty() const noexcept { return IsNull() || IsEmpty(); }

  String ToString() const;
  int32_t ToInt() const;
  int64_t ToInt64() const;
  double ToDouble() const;
  bool ToBool() const;
  TDateTime ToDate() const;

  // For an in parameter: lent, still owned here (pass it by value to a VARIANT parameter).
  const VARIANT& Get() const noexcept { return value_; }
  // For an out parameter: the previous value is cleared first.
  VARIANT* Put() noexcept;
  // Takes over a VARIANT the caller owns.
  void Attach(const VARIANT& raw) noexcept;
  // Hands the VARIANT over (to return it through an out parameter); this becomes Empty.
  VARIANT Detach() noexcept;
  // Writes a deep copy into an out parameter (which must hold a value of its own or be initialised).
  HRESULT CopyTo(VARIANT* out) const noexcept;

 private:
  void SetInt32(int32_t value) noexcept;
  void SetInt64(int64_t value) noexcept;
  void SetUnsigned64(uint64_t value);
  void SetText(StringView text);
  [[noreturn]] void CannotConvert(const char16_t* target) const;
  [[noreturn]] void CannotConvert(const char16_t* target, StringView detail) const;

  VARIANT value_;
};
