// Variant: life cycle through sysrt and the conversions, each switching on the type code before
// the payload is read.
#include "rtl/Variant.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "rtl/Convert.h"
#include "rtl/Exceptions.h"

namespace {

// Gives the type names used in conversion messages; a type code not listed here comes out as
// "type" and its number.
String TypeNameOf(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: return u"Empty";
    case VT_NULL: return u"Null";
    case VT_I2: return u"Smallint";
    case VT_I4: return u"Integer";
    case VT_R4: return u"Single";
    case VT_R8: return u"Double";
    case VT_CY: return u"Currency";
    case VT_DATE: return u"Date";
    case VT_BSTR: return u"String";
    case VT_BOOL: return u"Boolean";
    case VT_UNKNOWN: return u"Unknown";
    case VT_UI1: return u"Byte";
    case VT_I8: return u"Int64";
    default: return u"type " + IntToStr(vt);
  }
}

bool IsNumeric(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: case VT_I2: case VT_I4: case VT_I8: case VT_UI1: case VT_R4: case VT_R8: case VT_DATE:
    case VT_CY: case VT_BOOL:
      return true;
    default:
      return false;
  }
}

// A null BSTR reads as empty text; the length comes from SysStringLen, not from a terminator.
String BstrText(BSTR text) { return text ? String(text, SysStringLen(text)) : String(); }

// Reads "yyyy-mm-dd" or "yyyymmdd", optionally followed by " hh:nn[:ss[.zzz]]".
bool ParseDateText(StringView text, TDateTime& value) {
  const String trimmed = Trim(text);
  const StringView t = trimmed;
  size_t i = 0;
  // Reads exactly the given number of decimal digits at i and moves i past them; too few
  // characters left or any non-digit fails the whole parse.
  const auto number = [&](size_t digits, int& out) {
    if (i + digits > t.size()) return false;
    out = 0;
    for (size_t k = 0; k < digits; ++k, ++i) {
      if (t[i] < u'0' || t[i] > u'9') return false;
      out = out * 10 + (t[i] - u'0');
    }
    return true;
  };
  const auto literal = [&](char16_t c) { return i < t.size() && t[i] == c ? (++i, true) : false; };
  DateTimeParts p;
  if (!number(4, p.year)) return false;
  // A dash after the year commits to the dashed form, so both yyyy-mmdd and yyyymm-dd are refused.
  const bool dashed = literal(u'-');
  if (!number(2, p.month) || (dashed && !literal(u'-')) || !number(2, p.day)) return false;
  if (i < t.size()) {
    // Besides a space, a T is also accepted between the date and the time.
    if (!literal(u' ') && !literal(u'T')) return false;
    if (!number(2, p.hour) || !literal(u':') || !number(2, p.minute)) return false;
    if (literal(u':') && !number(2, p.second)) return false;
    if (literal(u'.') && !number(3, p.millisecond)) return false;
    if (i != t.size()) return false;
  }
  TDateTime date = 0, time = 0;
  if (!TryEncodeDate(p.year, p.month, p.day, date) ||
      !TryEncodeTime(p.hour, p.minute, p.second, p.millisecond, time))
    return false;
  // Before day zero the date is negative, and the time of day moves it further from zero: six
  // hours (0.25) on day -2 gives -2.25, not -1.75.
  value = date < 0 ? date - time : date + time;
  return true;
}

// The process-wide settings are tried first, then the invariant ones, so "1.5" still parses where
// the decimal separator is a comma.
bool ParseFloatText(StringView text, double& value) {
  return TryStrToFloat(text, value, FormatSettings) || TryStrToFloat(text, value, InvariantFormatSettings());
}

}  // namespace

Variant::Variant() noexcept { VariantInit(&value_); }

Variant::~Variant() { VariantClear(&value_); }

// Delegating to the default constructor gives VariantCopy an initialised destination, and because
// the object counts as constructed once that constructor finishes, the destructor runs if the
// throw below leaves.
Variant::Variant(const Variant& other) : Variant() {
  if (FAILED(VariantCopy(&value_, &other.value_)))
    throw EVariantError(u"Could not copy a variant of " + other.TypeName());
}

// Takes the raw bits and resets the source to Empty, so only one of the two objects ever clears
// the payload.
Variant::Variant(Variant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }

// Copy and swap: the parameter was already copied or moved at the call, so nothing here throws,
// and the old value is cleared when the parameter is destroyed.
Variant& Variant::operator=(Variant other) noexcept {
  std::swap(value_, other.value_);
  return *this;
}

Variant Variant::Null() {
  Variant v;
  v.value_.vt = VT_NULL;
  return v;
}

Variant Variant::FromDate(TDateTime value) {
  Variant v;
  v.value_.vt = VT_DATE;
  v.value_.date = value;
  return v;
}

Variant Variant::CopyOf(const VARIANT& raw) {
  Variant v;
  if (FAILED(VariantCopy(&v.value_, &raw)))
    throw EVariantError(u"Could not copy a variant of " + TypeNameOf(raw.vt));
  return v;
}

Variant::Variant(double value) noexcept : Variant() {
  value_.vt = VT_R8;
  value_.dblVal = value;
}

Variant::Variant(bool value) noexcept : Variant() {
  value_.vt = VT_BOOL;
  value_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

Variant::Variant(StringView text) : Variant() { SetText(text); }
Variant::Variant(const String& text) : Variant() { SetText(text); }
Variant::Variant(const char16_t* text) : Variant() { SetText(text ? StringView(text) : StringView()); }

void Variant::SetInt32(int32_t value) noexcept {
  value_.vt = VT_I4;
  value_.lVal = value;
}

void Variant::SetInt64(int64_t value) noexcept {
  value_.vt = VT_I8;
  value_.llVal = value;
}

// Values above the largest Int64 are refused rather than cast, since a cast would turn 2^63 into a
// negative number.
void Variant::SetUnsigned64(uint64_t value) {
  if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    throw EVariantError(u"Integer " + FromUtf8(std::to_string(value)) + u" is too large for a variant");
  SetInt64(static_cast<int64_t>(value));
}

void Variant::SetText(StringView text) {
  const BSTR bstr = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  // A null BSTR is accepted for empty text, because BstrText reads null as empty; the type is set
  // only after the allocation has succeeded.
  if (bstr == nullptr && !text.empty()) throw EVariantError(u"Out of memory for a variant's text");
  value_.vt = VT_BSTR;
  value_.bstrVal = bstr;
}

String Variant::TypeName() const { return TypeNameOf(value_.vt); }

void Variant::CannotConvert(const char16_t* target) const {
  throw EVariantError(u"Could not convert variant of type (" + TypeName() + u") into type (" + target + u")");
}

void Variant::CannotConvert(const char16_t* target, StringView detail) const {
  throw EVariantError(u"Could not convert variant of type (" + TypeName() + u") into type (" + target + u"): '" +
                      String(detail) + u"'");
}

String Variant::ToString() const {
  switch (value_.vt) {
    case VT_EMPTY:
    case VT_NULL: return String();
    case VT_I2: return IntToStr(value_.iVal);
    case VT_I4: return IntToStr(value_.lVal);
    case VT_I8: return IntToStr(value_.llVal);
    case VT_UI1: return IntToStr(value_.bVal);
    case VT_R4: return FloatToStr(value_.fltVal);
    case VT_R8: return FloatToStr(value_.dblVal);
    // The currency payload counts ten-thousandths, so 12345 reads as 1.2345.
    case VT_CY: return FloatToStr(static_cast<double>(value_.cyVal.int64) / 10000);
    case VT_DATE: return DateTimeToStr(value_.date);
    case VT_BSTR: return BstrText(value_.bstrVal);
    case VT_BOOL: return value_.boolVal ? u"True" : u"False";
    default: CannotConvert(u"String");
  }
}

int64_t Variant::ToInt64() const {
  const auto rounded = [this](double value) -> int64_t {
    const double r = std::nearbyint(value);  // the default rounding mode: half to even
    // The test is written negated so that NaN fails too; the upper bound is exclusive because 2^63
    // itself does not fit in int64_t.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) CannotConvert(u"Int64", ToString());
    return static_cast<int64_t>(r);
  };
  switch (value_.vt) {
    case VT_EMPTY: return 0;
    case VT_I2: return value_.iVal;
    case VT_I4: return value_.lVal;
    case VT_I8: return value_.llVal;
    case VT_UI1: return value_.bVal;
    case VT_R4: return rounded(value_.fltVal);
    case VT_R8: return rounded(value_.dblVal);
    case VT_DATE: return rounded(value_.date);
    case VT_CY: return rounded(static_cast<double>(value_.cyVal.int64) / 10000);
    case VT_BOOL: return value_.boolVal ? -1 : 0;
    case VT_BSTR: {
      const String text = BstrText(value_.bstrVal);
      int64_t integer = 0;
      // Integer text is tried before decimal text so that large values keep every digit;
      // 9007199254740993 would lose its last digit in a double.
      if (TryStrToInt64(Trim(text), integer)) return integer;
      double number = 0;
      // Decimal text is rounded half to even, so "2.5" gives 2 and "3.5" gives 4.
      if (ParseFloatText(text, number)) return rounded(number);
      // CannotConvert never returns, so this case cannot fall through into the default.
      CannotConvert(u"Integer", text);
    }
    default: CannotConvert(u"Integer");
  }
}

int32_t Variant::ToInt() const {
  const int64_t value = ToInt64();
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    CannotConvert(u"Integer", ToString());
  return static_cast<int32_t>(value);
}

double Variant::ToDouble() const {
  switch (value_.vt) {
    case VT_EMPTY: return 0;
    case VT_I2: return value_.iVal;
    case VT_I4: return value_.lVal;
    case VT_I8: return static_cast<double>(value_.llVal);
    case VT_UI1: return value_.bVal;
    case VT_R4: return value_.fltVal;
    case VT_R8: return value_.dblVal;
    case VT_DATE: return value_.date;
    case VT_CY: return static_cast<double>(value_.cyVal.int64) / 10000;
    case VT_BOOL: return value_.boolVal ? -1 : 0;
    case VT_BSTR: {
      const String text = BstrText(value_.bstrVal);
      double number = 0;
      if (ParseFloatText(text, number)) return number;
      CannotConvert(u"Double", text);
    }
    default: CannotConvert(u"Double");
  }
}

bool Variant::ToBool() const {
  switch (value_.vt) {
    case VT_BOOL: return value_.boolVal != 0;
    case VT_BSTR: {
      // True and False are matched through SameText; any other text counts as true when it is a
      // nonzero number, so "0.0" gives false.
      const String text = Trim(BstrText(value_.bstrVal));
      if (SameText(text, u"True")) return true;
      if (SameText(text, u"False")) return false;
      double number = 0;
      if (ParseFloatText(text, number)) return number != 0;
      CannotConvert(u"Boolean", text);
    }
    default:
      // Empty passes as numeric and gives false; Null and unlisted types are refused.
      if (!IsNumeric(value_.vt)) CannotConvert(u"Boolean");
      return ToDouble() != 0;
  }
}

TDateTime Variant::ToDate() const {
  switch (value_.vt) {
    case VT_BSTR: {
      const String text = BstrText(value_.bstrVal);
      TDateTime date = 0;
      if (ParseDateText(text, date)) return date;
      CannotConvert(u"Date", text);
    }
    default:
      if (!IsNumeric(value_.vt)) CannotConvert(u"Date");
      // A number is taken directly as a date value, so Empty gives 0 and a true Boolean gives -1.
      return ToDouble();
  }
}

VARIANT* Variant::Put() noexcept {
  // Whatever was held is released before the caller gets the VARIANT to fill, so filling it cannot
  // leak the old payload.
  VariantClear(&value_);
  VariantInit(&value_);
  return &value_;
}

void Variant::Attach(const VARIANT& raw) noexcept {
  // The old payload is released and the raw bits are taken over, so the caller must not clear raw
  // afterwards.
  VariantClear(&value_);
  value_ = raw;
}

VARIANT Variant::Detach() noexcept {
  const VARIANT raw = value_;
  // Resetting to Empty keeps the destructor from freeing what the caller now owns.
  VariantInit(&value_);
  return raw;
}

HRESULT Variant::CopyTo(VARIANT* out) const noexcept {
  if (out == nullptr) return E_POINTER;
  return VariantCopy(out, &value_);
}
