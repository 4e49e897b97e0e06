// String: the text type of the whole plug-in. UTF-16 code units, as on the platform the system
// was designed for: lengths, positions and "first N characters" count UTF-16 units. Conversion
// to UTF-8 happens only at the edges (files, terminal, HTTP).
//
// Besides the type, this unit holds the text operations every other unit relies on: trimming,
// searching, replacing, case mapping and case-insensitive comparison.
//
// Conventions:
// - Positions are 0-based, as in the standard library; "not found" is String::npos.
// - Two families of case rules. The plain names (UpperCase, SameText, CompareText) touch only the
//   ASCII letters A-Z/a-z: use them for identifiers, SQL names, GUIDs and keywords. The Ansi names
//   (AnsiUpperCase, AnsiSameText, AnsiCompareText) map letters of the whole Basic Multilingual Plane
//   that have a simple one-to-one case pair (Latin, Greek, Cyrillic, Armenian, ...); use them for
//   texts people write. Every mapping is one code unit to one code unit, so a case-mapped text has
//   the same length and positions as the original.
// - Comparisons are ordinal over the (case-folded) code units, not a linguistic collation: they are
//   stable, locale-independent and good for sorted look-ups, not for alphabetic display order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using String = std::u16string;
using StringView = std::u16string_view;

// Converts UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(StringView text);
// Converts UTF-8 to UTF-16; an invalid byte sequence becomes U+FFFD.
String FromUtf8(std::string_view text);

// --- Trimming: removes the characters up to and including the blank (U+0000..U+0020: spaces,
// tabs, line breaks and other control characters) at either or both ends.
String Trim(StringView text);
String TrimLeft(StringView text);
String TrimRight(StringView text);

// --- Pieces. Counts and positions beyond the text are clamped, never an error.
String LeftStr(StringView text, size_t count);
String RightStr(StringView text, size_t count);
// `count` characters from `start` (0-based); empty when start is past the end.
String Copy(StringView text, size_t start, size_t count = String::npos);
// `character` repeated `count` times; empty for count <= 0.
String StringOfChar(char16_t character, int count);

// --- Searching. 0-based position of the first `part` at or after `from`, or String::npos.
size_t Pos(StringView part, StringView text, size_t from = 0);
// The same without regard to case (Ansi rules).
size_t PosText(StringView part, StringView text, size_t from = 0);
bool ContainsText(StringView text, StringView part);
// Prefix and suffix tests; the Text forms ignore case (Ansi rules).
bool StartsStr(StringView prefix, StringView text);
bool EndsStr(StringView suffix, StringView text);
bool StartsText(StringView prefix, StringView text);
bool EndsText(StringView suffix, StringView text);

// --- Replacing.
enum class ReplaceFlags : unsigned {
  None = 0,
  All = 1,         // every occurrence, not only the first
  IgnoreCase = 2,  // match without regard to case (Ansi rules)
};
constexpr ReplaceFlags operator|(ReplaceFlags a, ReplaceFlags b) {
  return static_cast<ReplaceFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(ReplaceFlags set, ReplaceFlags flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}
// Replaces `from` by `to`, scanning left to right; replaced text is never scanned again. An empty
// `from` changes nothing.
String StringReplace(StringView text, StringView from, StringView to, ReplaceFlags flags = ReplaceFlags::None);

// --- Case mapping.
String UpperCase(StringView text);      // ASCII letters only
String LowerCase(StringView text);      // ASCII letters only
String AnsiUpperCase(StringView text);  // every letter with a simple case pair
String AnsiLowerCase(StringView text);
char16_t AnsiUpperChar(char16_t c);
char16_t AnsiLowerChar(char16_t c);

// --- Comparison. Compare functions return <0, 0 or >0.
int CompareStr(StringView a, StringView b);       // ordinal, case-sensitive
int CompareText(StringView a, StringView b);      // ASCII letters compared as upper case
bool SameText(StringView a, StringView b);        // ASCII case-insensitive equality
int AnsiCompareText(StringView a, StringView b);  // letters compared as lower case (Ansi rules)
bool AnsiSameText(StringView a, StringView b);

// --- Quoting. `text` between two `quote` characters with every inner `quote` doubled:
// QuotedStr(u"it's") == u"'it''s'".
String QuotedStr(StringView text, char16_t quote = u'\'');
// The reverse: when `text` starts with `quote`, the text up to the closing quote with doubled quotes
// made single (an unterminated quote runs to the end); otherwise `text` unchanged.
String DequotedStr(StringView text, char16_t quote = u'\'');
