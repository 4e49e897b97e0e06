// FuzzFormat: Format with a format text, arguments and separators read off the input. Whatever
// they are, the result is a text or EConvertError; a plain "%s" gives its argument back.
#include <deque>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

namespace {

// Widths and precisions come from the format's digits or from "*" arguments; a text of a billion
// blanks is what the caller asked for, not a fault, so the input keeps them small.
bool SmallWidths(StringView format) {
  size_t run = 0;
  for (const char16_t c : format) {
    run = c >= u'0' && c <= u'9' ? run + 1 : 0;
    if (run > 4) return false;
  }
  return true;
}

}  // namespace

int FuzzFormat(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  TFormatSettings settings;
  settings.DecimalSeparator = in.Integer<char16_t>();
  settings.ThousandSeparator = in.Integer<char16_t>();
  settings.CurrencyString = in.Text(8);
  settings.CurrencyFormat = in.Integer<uint8_t>() % 4;
  settings.CurrencyDecimals = in.Integer<uint8_t>() % 19;

  std::deque<String> texts;  // FormatArg refers to the text; it must stay where it is
  std::vector<FormatArg> args;
  const int count = in.Integer<uint8_t>() % 7;
  const String format = in.Text(48);
  if (!SmallWidths(format)) return 0;
  const bool starred = format.find(u'*') != String::npos;
  for (int i = 0; i < count; ++i) {
    switch (in.Integer<uint8_t>() % 6) {
      case 0: args.emplace_back(starred ? in.Integer<int16_t>() % 10000 : in.Integer<int32_t>()); break;
      case 1: args.emplace_back(starred ? in.Integer<int16_t>() % 10000 : in.Integer<int64_t>()); break;
      case 2: args.emplace_back(starred ? in.Integer<uint16_t>() % 10000u : in.Integer<uint64_t>()); break;
      case 3: args.emplace_back(in.Double()); break;
      case 4: args.emplace_back(StringView(texts.emplace_back(in.Text(32)))); break;
      default: args.emplace_back(in.Integer<char16_t>()); break;
    }
  }
  try {
    FormatList(settings, format, args);
  } catch (const EConvertError&) {
  }
  if (!texts.empty() && Format(u"%s", {texts.front()}) != texts.front()) FuzzViolation("%s does not give its text");
  return 0;
}
