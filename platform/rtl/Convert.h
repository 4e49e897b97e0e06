// Convert: integers and floating-point numbers to and from text, the way the units expect:
// parsing that either raises EConvertError with the value in the message or falls back to a
// default, and texts that follow the process-wide FormatSettings unless settings are passed.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "rtl/Format.h"
#include "rtl/String.h"

String IntToStr(int64_t value);

// Upper-case hexadecimal, zero-padded to at least `digits`. A negative value is written as the
// two's complement of its own type: IntToHex(-1, 2) of an int32_t is "FFFFFFFF".
String IntToHexBits(uint64_t bits, int digits);
template <std::integral T>
  requires(!std::same_as<T, bool>)
String IntToHex(T value, int digits) {
  return IntToHexBits(static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(value)), digits);
}

// Integers: optional leading blanks, an optional sign, then decimal digits or hexadecimal digits
// after "$" or "0x". Nothing may follow; a value out of the type's range is an error.
// StrToInt raises EConvertError "'<text>' is not a valid integer value".
bool TryStrToInt(StringView text, int32_t& value);
bool TryStrToInt64(StringView text, int64_t& value);
int32_t StrToInt(StringView text);
int64_t StrToInt64(StringView text);
int32_t StrToIntDef(StringView text, int32_t fallback);
int64_t StrToInt64Def(StringView text, int64_t fallback);

// Floating point: optional blanks around an optional sign, digits with the settings' decimal
// separator (no thousands separators), an optional exponent "E[+-]digits". StrToFloat raises
// EConvertError "'<text>' is not a valid floating point value".
bool TryStrToFloat(StringView text, double& value, const TFormatSettings& settings = FormatSettings);
double StrToFloat(StringView text, const TFormatSettings& settings = FormatSettings);
double StrToFloatDef(StringView text, double fallback, const TFormatSettings& settings = FormatSettings);

// The shortest text of up to 15 significant digits (as Format's %g): "1234.5", "0.1", "1E20".
String FloatToStr(double value, const TFormatSettings& settings = FormatSettings);
