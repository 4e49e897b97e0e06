// StringList: the parts of the list that do not depend on the object type: comparison and the
// parsing and writing of the text forms.
#include "rtl/StringList.h"

#include <string>

namespace stringlist_detail {

namespace {

bool IsBlank(char16_t c) { return c <= u' '; }

}  // namespace

int Compare(StringView a, StringView b, bool caseSensitive) {
  return caseSensitive ? CompareStr(a, b) : AnsiCompareText(a, b);
}

std::vector<String> SplitLines(StringView text) {
  std::vector<String> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<String> SplitDelimited(StringView text, char16_t delimiter, char16_t quote, bool strict) {
  std::vector<String> items;
  size_t i = 0;
  const auto skipBlanks = [&] {
    if (!strict)
      while (i < text.size() && IsBlank(text[i])) ++i;
  };
  const auto endsItem = [&](char16_t c) { return c == delimiter || (!strict && IsBlank(c)); };
  skipBlanks();
  while (i < text.size()) {
    String item;
    if (text[i] == quote) {
      // A quoted part: doubled quotes stand for one; an unterminated quote runs to the end.
      for (++i; i < text.size(); ++i) {
        if (text[i] != quote) {
          item += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == quote) {
          item += quote;
          ++i;
        } else {
          ++i;
          break;
        }
      }
    }
    while (i < text.size() && !endsItem(text[i])) item += text[i++];
    items.push_back(std::move(item));
    skipBlanks();
    if (i < text.size() && text[i] == delimiter) {
      ++i;
      if (i == text.size()) items.emplace_back();  // a delimiter at the very end: an empty last item
      skipBlanks();
    }
  }
  return items;
}

String QuoteItem(StringView item, char16_t delimiter, char16_t quote, bool strict, bool onlyItem) {
  bool needsQuotes = onlyItem && item.empty();
  for (const char16_t c : item)
    if (c == delimiter || c == quote || (!strict && IsBlank(c))) needsQuotes = true;
  return needsQuotes ? QuotedStr(item, quote) : String(item);
}

void IndexError(int index, int count) {
  throw EStringListError(u"String list index " + FromUtf8(std::to_string(index)) + u" out of bounds (count " +
                         FromUtf8(std::to_string(count)) + u")");
}

void SortedError() { throw EStringListError(u"Operation not allowed on a sorted string list"); }

void DuplicateError(StringView text) {
  throw EStringListError(u"String list does not allow duplicates: '" + String(text) + u"'");
}

}  // namespace stringlist_detail
