// Text into a code page, the same on every system: each character the page holds becomes its byte,
// and one the page lacks becomes "?", never a look-alike the system would pick as its "best fit",
// so a fullwidth slash or full stop never turns into a real one in a file name or a script, and
// "Ř" never into a plain "R".
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sysrt/sysrt.h"

namespace {

struct CodePageCase {
  const char* name;
  uint32_t codePage;
  std::u16string text;
  std::string bytes;
  bool defaulted;
};

void PrintTo(const CodePageCase& c, std::ostream* out) { *out << c.name; }

class CodePages : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePages, ConvertTextIntoTheCodePage) {
  const CodePageCase& c = GetParam();
  int32_t defaulted = -1;
  const auto length = static_cast<int32_t>(c.text.size());
  const int32_t size = SysWideCharToMultiByte(c.codePage, c.text.data(), length, nullptr, 0, &defaulted);
  ASSERT_EQ(size, static_cast<int32_t>(c.bytes.size()));
  std::string bytes(static_cast<size_t>(size), '\0');
  SysWideCharToMultiByte(c.codePage, c.text.data(), length, bytes.data(), size, nullptr);
  EXPECT_EQ(bytes, c.bytes);
  EXPECT_EQ(defaulted, c.defaulted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, CodePages,
    ::testing::Values(
        CodePageCase{"cp1250", 1250, u"Žluťoučký kůň €", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2 \x80", false},
        CodePageCase{"cp1252_bez_haceku", 1252, u"Kůň é", "K?? \xE9", true},
        CodePageCase{"utf8", CP_UTF8, u"Kůň", "K\xC5\xAF\xC5\x88", false},
        CodePageCase{"cp1252_bez_plne_sirky", 1252, u"Ｄ＂／＼．．：evil", "???????evil", true},
        CodePageCase{"cp1250_bez_plne_sirky", 1250, u"．．／．．＼x", "??????x", true},
        CodePageCase{"cp1252_bez_pismen_s_hackem", 1252, u"Řada ďábel", "?ada ?\xE1" "bel", true},
        CodePageCase{"cp1250_bez_jinych_znaku", 1250, u"Ｄatum ∕ ß", "?atum ? \xDF", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
