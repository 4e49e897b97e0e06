// SqlSkript: a batch as lines of a script, and the lines that a script tool would take for its
// own.
#include "host/SqlSkript.h"

#include <array>
#include <optional>

#include "rtl/Format.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }

bool IsWordCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'@' || c == u'#' || c == u'$' || c > 0x7F;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A line without its leading blanks.
StringView WithoutBlanks(StringView line) {
  size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  return line.substr(start);
}

StringView FirstWord(StringView text) {
  size_t end = 0;
  while (end < text.size() && IsWordCharacter(text[end])) ++end;
  return text.substr(0, end);
}

bool EqualsIgnoringCase(StringView text, StringView upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i] >= u'a' && text[i] <= u'z' ? char16_t(text[i] - u'a' + u'A') : text[i];
    if (c != upper[i]) return false;
  }
  return true;
}

// Why a script tool would not pass this line of a batch to the server as it stands.
std::optional<String> LineHazard(StringView line) {
  const StringView text = WithoutBlanks(line);
  const StringView word = FirstWord(text);
  if (EqualsIgnoringCase(word, u"GO")) return String(u"sqlcmd would end the batch at this line");
  static constexpr std::array<StringView, 4> kCommands = {u"ED", u"RESET", u"EXIT", u"QUIT"};
  for (const StringView command : kCommands) {
    if (EqualsIgnoringCase(word, command)) return String(u"sqlcmd would run this line as its command ").append(command);
  }
  if (text.starts_with(u":")) return String(u"sqlcmd would run this line as its command");
  if (text.starts_with(u"!!")) return String(u"sqlcmd would run this line as a shell command");
  if (line.find(u"$(") != StringView::npos) return String(u"sqlcmd would replace $(...) by a scripting variable");
  for (size_t i = 0; i < line.size(); ++i) {
    if (IsHighSurrogate(line[i]) && i + 1 < line.size() && IsLowSurrogate(line[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(line[i]) || IsLowSurrogate(line[i])) {
      return String(u"half of a surrogate pair cannot be written in UTF-8");
    }
  }
  return std::nullopt;
}

// Calls each(line) for every line of a batch until it returns true; CR, LF and CR LF end a line.
template <class Each>
void ForEachLine(StringView batch, Each each) {
  size_t start = 0;
  for (;;) {
    const size_t end = batch.find_first_of(u"\r\n", start);
    if (each(batch.substr(start, end == StringView::npos ? StringView::npos : end - start))) return;
    if (end == StringView::npos) return;
    start = end + (batch[end] == u'\r' && end + 1 < batch.size() && batch[end + 1] == u'\n' ? 2 : 1);
  }
}

// "line N "text": reason" for the first line of the batch a script cannot carry, or nothing.
std::optional<String> BatchHazard(StringView batch) {
  std::optional<String> hazard;
  int number = 0;
  ForEachLine(batch, [&](StringView line) {
    ++number;
    if (const std::optional<String> reason = LineHazard(line)) {
      hazard = Format(u"line %d \"%s\": %s", {number, String(line), *reason});
    }
    return hazard.has_value();
  });
  return hazard;
}

String FirstLine(StringView batch) {
  String line;
  ForEachLine(batch, [&](StringView first) {
    line = first;
    return true;
  });
  return line;
}

}  // namespace

void CheckSqlSkript(const std::vector<String>& batches) {
  for (size_t i = 0; i < batches.size(); ++i) {
    if (const std::optional<String> hazard = BatchHazard(batches[i])) {
      throw ESqlSkript(Format(u"batch %d of %d (\"%s\") cannot be written to a script as it stands: %s",
                              {static_cast<int>(i + 1), static_cast<int>(batches.size()), FirstLine(batches[i]), *hazard}));
    }
  }
}

std::string SqlSkriptBatch(StringView batch) {
  if (const std::optional<String> hazard = BatchHazard(batch)) {
    throw ESqlSkript(u"the batch cannot be written to a script as it stands: " + *hazard);
  }
  std::string lines;
  bool first = true;
  ForEachLine(batch, [&](StringView line) {
    if (!first) lines += '\n';
    first = false;
    lines += ToUtf8(line);
    return false;
  });
  return lines + "\nGO\n";
}
