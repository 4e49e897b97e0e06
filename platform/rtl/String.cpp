// String: UTF conversions, trimming, searching, replacing, case mapping and comparison.
#include "rtl/String.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// U+FFFD, the single value both conversions emit for anything they cannot represent: an unpaired
// surrogate in ToUtf8, a malformed byte sequence in FromUtf8.
constexpr char32_t kReplacement = 0xFFFD;

// A high surrogate carries the top 10 bits of (code point - 0x10000) and a low surrogate the
// bottom 10, so only high-then-low forms a pair.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Picks 1 to 4 bytes by range; the lead byte holds the length marker (0xC0, 0xE0, 0xF0) plus the
// top bits, and each continuation byte holds 0x80 and six bits. Example: U+00E9 gives 0xC3 (0xC0 |
// 0xE9 >> 6) then 0xA9 (0x80 | 0x29).
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Above the BMP, 0x10000 is subtracted and the 20 remaining bits are split over two units: U+1F600
// leaves 0xF600, giving 0xD83D and 0xDE00.
void AppendUtf16(String& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// Decodes one UTF-8 sequence at text[i], advancing i. A malformed sequence gives one U+FFFD for its
// longest valid beginning (the Unicode practice): the second-byte ranges below already exclude
// overlong forms, surrogates and values above U+10FFFF.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  // The lead byte is consumed before any check, so every call advances i by at least one and the
  // FromUtf8 loop always ends.
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // Leads 0xC0 and 0xC1 fall to the else branch, as do 0xF5 and above and stray continuation bytes
  // (0x80..0xBF), each giving one U+FFFD for one byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F;
    // Example: E0 9F 80 would encode U+07C0, which fits in two bytes; raising the second byte's
    // minimum to 0xA0 rejects it.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    // On a short or broken sequence the offending byte is not consumed, so it is decoded again as
    // a lead: C3 41 gives U+FFFD followed by 'A'.
    if (i >= text.size()) return kReplacement;
    const auto next = static_cast<unsigned char>(text[i]);
    if (next < (k == 0 ? low : 0x80) || next > (k == 0 ? high : 0xBF)) return kReplacement;
    cp = (cp << 6) | (next & 0x3F);
    ++i;
  }
  return cp;
}

// Every code unit up to U+0020 counts, including NUL and all C0 control characters.
bool IsBlank(char16_t c) { return c <= u' '; }

// --- Case tables. Each letter maps to exactly one code unit, so mapping never changes lengths.
//
// A pair rule covers upper-case letters [first, last] and their lower-case partners: either at a
// fixed distance (`delta`) or, for the alternating blocks of Latin Extended and Cyrillic, the next
// code unit (`alternating`, upper case on the parity of `first`).
struct PairRule {
  char16_t first;
  char16_t last;
  int delta;  // 0 = alternating
};

// A delta rule maps each c in range to c + delta (0x0388 to 0x03AD); an alternating rule pairs
// first with first + 1, first + 2 with first + 3, and so on (0x0100 with 0x0101 up to 0x012E with
// 0x012F).
constexpr PairRule kPairRules[] = {
    {0x0041, 0x005A, 32},  // ASCII
    {0x00C0, 0x00D6, 32},  // Latin-1
    {0x00D8, 0x00DE, 32},
    {0x0100, 0x012F, 0},  // Latin Extended-A
    {0x0132, 0x0137, 0},
    {0x0139, 0x0148, 0},
    {0x014A, 0x0177, 0},
    {0x0179, 0x017E, 0},
    {0x01CD, 0x01DC, 0},  // Latin Extended-B (the regular blocks)
    {0x01DE, 0x01EF, 0},
    {0x01F8, 0x021F, 0},
    {0x0222, 0x0233, 0},
    {0x0388, 0x038A, 37},  // Greek
    {0x038E, 0x038F, 63},
    {0x0391, 0x03A1, 32},
    {0x03A3, 0x03AB, 32},
    {0x03D8, 0x03EF, 0},
    {0x0400, 0x040F, 80},  // Cyrillic
    {0x0410, 0x042F, 32},
    {0x0460, 0x0481, 0},
    {0x048A, 0x04BF, 0},
    {0x04C1, 0x04CE, 0},
    {0x04D0, 0x052F, 0},
    {0x0531, 0x0556, 48},  // Armenian
    {0x1E00, 0x1E95, 0},   // Latin Extended Additional
    {0x1EA0, 0x1EFF, 0},
    {0x2160, 0x216F, 16},  // Roman numerals
    {0x24B6, 0x24CF, 26},  // circled letters
    {0xFF21, 0xFF3A, 32},  // full-width Latin
};

// Single pairs outside the regular blocks: upper, lower.
constexpr std::pair<char16_t, char16_t> kSinglePairs[] = {
    {0x0178, 0x00FF}, {0x0386, 0x03AC}, {0x038C, 0x03CC}, {0x04C0, 0x04CF},
    {0x01C4, 0x01C6}, {0x01C7, 0x01C9}, {0x01CA, 0x01CC}, {0x01F1, 0x01F3},
};

// Letters whose mapping goes one way only: {from, to}.
constexpr std::pair<char16_t, char16_t> kOnlyToLower[] = {
    {0x0130, 0x0069},  // capital I with dot -> i
    {0x1E9E, 0x00DF},  // capital sharp s -> sharp s
    {0x01C5, 0x01C6}, {0x01C8, 0x01C9}, {0x01CB, 0x01CC}, {0x01F2, 0x01F3},  // title-case digraphs
};
// These are written after the pairs, so they override whatever the pair rules set for the same
// code unit.
constexpr std::pair<char16_t, char16_t> kOnlyToUpper[] = {
    {0x00B5, 0x039C},  // micro sign -> capital mu
    {0x0131, 0x0049},  // dotless i -> I
    {0x017F, 0x0053},  // long s -> S
    {0x03C2, 0x03A3},  // final sigma -> capital sigma
    {0x01C5, 0x01C4}, {0x01C8, 0x01C7}, {0x01CB, 0x01CA}, {0x01F2, 0x01F1},
};

// Two full tables of 65536 code units, 256 KiB together, indexed directly by a char16_t; kept on
// the heap through unique_ptr.
struct CaseTables {
  std::array<char16_t, 0x10000> upper;
  std::array<char16_t, 0x10000> lower;
};

// Starts from the identity so every unit without a rule maps to itself. One-way entries only set
// one direction: lower[0x0130] becomes 'i' while upper['i'] keeps 'I' from the ASCII pair.
std::unique_ptr<CaseTables> BuildCaseTables() {
  auto tables = std::make_unique<CaseTables>();
  for (size_t c = 0; c < 0x10000; ++c) tables->upper[c] = tables->lower[c] = static_cast<char16_t>(c);
  const auto pair = [&](char16_t up, char16_t low) {
    tables->lower[up] = low;
    tables->upper[low] = up;
  };
  for (const PairRule& rule : kPairRules) {
    if (rule.delta != 0) {
      for (unsigned c = rule.first; c <= rule.last; ++c)
        pair(static_cast<char16_t>(c), static_cast<char16_t>(c + rule.delta));
    } else {
      // Steps two at a time while a partner exists; with an odd span the last unit would stay
      // unpaired.
      for (unsigned c = rule.first; c + 1 <= rule.last; c += 2)
        pair(static_cast<char16_t>(c), static_cast<char16_t>(c + 1));
    }
  }
  for (const auto& [up, low] : kSinglePairs) pair(up, low);
  for (const auto& [from, to] : kOnlyToLower) tables->lower[from] = to;
  for (const auto& [from, to] : kOnlyToUpper) tables->upper[from] = to;
  return tables;
}

// Built once, on the first Ansi case call; a function-local static is initialised thread-safely
// and lives until exit.
const CaseTables& Tables() {
  static const std::unique_ptr<CaseTables> tables = BuildCaseTables();
  return *tables;
}

// Only a..z and A..Z move, by 32; every other unit, accented letters included, passes through
// unchanged.
char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }
char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// Copies first and maps in place; since each mapping is one unit to one unit, the result has the
// input's length.
template <typename Map>
String MapChars(StringView text, Map map) {
  String result(text);
  for (char16_t& c : result) c = map(c);
  return result;
}

// The first differing folded unit decides; with an equal common prefix the shorter text sorts
// first ("ab" before "abc"). Only -1, 0 or 1 are returned.
template <typename Fold>
int CompareFolded(StringView a, StringView b, Fold fold) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t x = fold(a[i]);
    const char16_t y = fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// The length test runs first, so texts of different lengths are never folded.
bool SameAnsi(StringView a, StringView b) { return a.size() == b.size() && AnsiCompareText(a, b) == 0; }

}  // namespace

std::string ToUtf8(StringView text) {
  std::string out;
  // Each UTF-16 unit yields at least one byte, so the input length is a lower bound on the output.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // A valid pair is recombined: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and
      // the low unit is skipped.
      AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

String FromUtf8(std::string_view text) {
  String out;
  // Each byte produces at most one UTF-16 unit (a 4-byte sequence gives two), so the byte count is
  // an upper bound.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) AppendUtf16(out, DecodeUtf8(text, i));
  return out;
}

String TrimLeft(StringView text) {
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  return String(text.substr(start));
}

String TrimRight(StringView text) {
  size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  return String(text.substr(0, end));
}

// The start < end bounds keep the two scans from crossing: an all-blank text returns empty.
String Trim(StringView text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  return String(text.substr(start, end - start));
}

String LeftStr(StringView text, size_t count) { return String(text.substr(0, count)); }

String RightStr(StringView text, size_t count) {
  // min clamps a count beyond the length, so the whole text comes back rather than an unsigned
  // underflow.
  return String(text.substr(text.size() - std::min(count, text.size())));
}

String Copy(StringView text, size_t start, size_t count) {
  // Needed because substr throws std::out_of_range for a start past the size; count itself is
  // clamped by substr.
  if (start >= text.size()) return String();
  return String(text.substr(start, count));
}

String StringOfChar(char16_t character, int count) {
  return count > 0 ? String(static_cast<size_t>(count), character) : String();
}

size_t Pos(StringView part, StringView text, size_t from) { return text.find(part, from); }

size_t PosText(StringView part, StringView text, size_t from) {
  // Rules out an underflow in the loop bound; an empty part matches at `from` itself.
  if (from > text.size() || part.size() > text.size() - from) return String::npos;
  for (size_t i = from; i + part.size() <= text.size(); ++i)
    if (SameAnsi(text.substr(i, part.size()), part)) return i;
  return String::npos;
}

bool ContainsText(StringView text, StringView part) { return PosText(part, text) != String::npos; }

bool StartsStr(StringView prefix, StringView text) { return text.starts_with(prefix); }
bool EndsStr(StringView suffix, StringView text) { return text.ends_with(suffix); }

bool StartsText(StringView prefix, StringView text) {
  return text.size() >= prefix.size() && SameAnsi(text.substr(0, prefix.size()), prefix);
}

bool EndsText(StringView suffix, StringView text) {
  return text.size() >= suffix.size() && SameAnsi(text.substr(text.size() - suffix.size()), suffix);
}

String StringReplace(StringView text, StringView from, StringView to, ReplaceFlags flags) {
  if (from.empty()) return String(text);
  const bool ignoreCase = HasFlag(flags, ReplaceFlags::IgnoreCase);
  const bool all = HasFlag(flags, ReplaceFlags::All);
  String result;
  size_t done = 0;
  // `done` marks the end of the last replacement, so a match is never sought inside replaced text:
  // "aaa" with "aa" to "b" and All gives "ba".
  while (done <= text.size()) {
    const size_t found = ignoreCase ? PosText(from, text, done) : Pos(from, text, done);
    if (found == String::npos) break;
    result.append(text.substr(done, found - done)).append(to);
    done = found + from.size();
    if (!all) break;
  }
  result.append(text.substr(std::min(done, text.size())));
  return result;
}

String UpperCase(StringView text) { return MapChars(text, AsciiUpper); }
String LowerCase(StringView text) { return MapChars(text, AsciiLower); }
// A char16_t index always lies inside the 0x10000-entry table.
char16_t AnsiUpperChar(char16_t c) { return Tables().upper[c]; }
char16_t AnsiLowerChar(char16_t c) { return Tables().lower[c]; }
String AnsiUpperCase(StringView text) { return MapChars(text, AnsiUpperChar); }
String AnsiLowerCase(StringView text) { return MapChars(text, AnsiLowerChar); }

int CompareStr(StringView a, StringView b) {
  return CompareFolded(a, b, [](char16_t c) { return c; });
}
int CompareText(StringView a, StringView b) { return CompareFolded(a, b, AsciiUpper); }
bool SameText(StringView a, StringView b) { return a.size() == b.size() && CompareText(a, b) == 0; }

// Folds through upper and back to lower, so letters with two lower forms (s and long s, sigma and
// final sigma, i and dotless i) compare equal.
int AnsiCompareText(StringView a, StringView b) {
  const CaseTables& t = Tables();
  // Long s 0x017F goes up to 'S' and back down to 's'. Because texts are ordered by their
  // lower-case units, "_" (0x5F) sorts before "a" here, while CompareText, folding to upper case,
  // puts "a" (0x41) before "_".
  return CompareFolded(a, b, [&t](char16_t c) { return t.lower[t.upper[c]]; });
}
bool AnsiSameText(StringView a, StringView b) { return SameAnsi(a, b); }

String QuotedStr(StringView text, char16_t quote) {
  String result(1, quote);
  for (const char16_t c : text) {
    result += c;
    if (c == quote) result += quote;
  }
  result += quote;
  return result;
}

String DequotedStr(StringView text, char16_t quote) {
  // A text not starting with the quote is returned unchanged, even if it ends with one.
  if (text.empty() || text[0] != quote) return String(text);
  String result;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] != quote) {
      result += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == quote) {
      result += quote;
      ++i;
    } else {
      // A lone quote closes the text; what follows it is dropped: 'a''b'c gives a'b.
      break;
    }
  }
  return result;
}
