// General helpers without any knowledge of the host or the definitions: choosing between two
// values, repeating and joining texts, line breaks, rounding, and the window helpers that work on
// any control or form.
#pragma once

#include "rtl/String.h"
#include "rtl/Variant.h"

// a when flag, else b.
Variant IfThenVar(bool flag, const Variant& a, const Variant& b);
String IfThenStr(bool flag, StringView a, StringView b);

// The character repeated count times; empty for count <= 0.
String OpakujZnak(int count, char16_t character);

// Every CR LF, then every remaining CR, replaced by the replacement.
String NahradKonceRadku(StringView text, StringView replacement);

// The default when the value is Null or Empty, else the value.
Variant VariantNeboVychozi(const Variant& value, const Variant& vychozi);

// Rounds half away from zero to `digits` decimal places (negative digits round to tens,
// hundreds, ...); with `truncate` the digits beyond are cut off instead.
double Zaokrouhli(double value, int digits, bool truncate = false);

// a + separator + b; the separator only when both a and b have more than blanks.
String SpojSOddelovacem(StringView a, StringView b, StringView separator);
