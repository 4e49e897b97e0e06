// General helpers: values, texts and rounding.
#include "core/PomFunk.h"

#include <cmath>

Variant IfThenVar(bool flag, const Variant& a, const Variant& b) { return flag ? a : b; }

String IfThenStr(bool flag, StringView a, StringView b) { return String(flag ? a : b); }

String OpakujZnak(int count, char16_t character) { return StringOfChar(character, count); }

String NahradKonceRadku(StringView text, StringView replacement) {
  const String bezCrLf = StringReplace(text, u"\r\n", replacement, ReplaceFlags::All);
  return StringReplace(bezCrLf, u"\r", replacement, ReplaceFlags::All);
}

Variant VariantNeboVychozi(const Variant& value, const Variant& vychozi) {
  return value.IsNullOrEmpty() ? vychozi : value;
}

double Zaokrouhli(double value, int digits, bool truncate) {
  // In extended precision, like the platform's own arithmetic, to keep the scaling error small.
  const long double rad = std::pow(10.0L, static_cast<long double>(digits));
  const long double posun = truncate ? 0.0L : 0.5L;
  const long double velikost = std::trunc(std::fabs(static_cast<long double>(value)) * rad + posun) / rad;
  return static_cast<double>(value < 0 ? -velikost : velikost);
}

String SpojSOddelovacem(StringView a, StringView b, StringView separator) {
  const bool obe = !Trim(a).empty() && !Trim(b).empty();
  return String(a) + (obe ? String(separator) : String()) + String(b);
}
