// General helpers: choosing values, texts and rounding.
#include <gtest/gtest.h>

#include "core/PomFunk.h"

namespace {

TEST(PomFunk, ChoosesBetweenValues) {
  EXPECT_EQ(IfThenVar(true, Variant(1), Variant(u"b")).ToInt(), 1);
  EXPECT_EQ(IfThenVar(false, Variant(1), Variant(u"b")).ToString(), u"b");
  EXPECT_EQ(IfThenStr(true, u"a", u"b"), u"a");
  EXPECT_EQ(IfThenStr(false, u"a", u"b"), u"b");
  // The default replaces only a Null or an unassigned variant; 0 and an empty string are values
  // and are kept.
  EXPECT_EQ(VariantNeboVychozi(Variant::Null(), Variant(5)).ToInt(), 5);
  EXPECT_EQ(VariantNeboVychozi(Variant(), Variant(5)).ToInt(), 5);
  EXPECT_EQ(VariantNeboVychozi(Variant(0), Variant(5)).ToInt(), 0);
  EXPECT_EQ(VariantNeboVychozi(Variant(u""), Variant(5)).ToString(), u"");
}

TEST(PomFunk, RepeatsAndJoinsTexts) {
  EXPECT_EQ(OpakujZnak(3, u'-'), u"---");
  EXPECT_EQ(OpakujZnak(0, u'-'), u"");
  // A negative count gives an empty text, as zero does.
  EXPECT_EQ(OpakujZnak(-2, u'-'), u"");
  EXPECT_EQ(SpojSOddelovacem(u"a", u"b", u", "), u"a, b");
  // A second part of only blanks is appended without the separator.
  EXPECT_EQ(SpojSOddelovacem(u"a", u" ", u", "), u"a ");
  EXPECT_EQ(SpojSOddelovacem(u"", u"b", u", "), u"b");
  EXPECT_EQ(SpojSOddelovacem(u"", u"", u", "), u"");
}

TEST(PomFunk, ReplacesLineEndings) {
  // "\r\n" and a lone "\r" become the separator; a lone "\n" is kept.
  EXPECT_EQ(NahradKonceRadku(u"a\r\nb\rc\nd", u" | "), u"a | b | c\nd");
  // The first "\r" stands alone and the "\r\n" after it counts as one ending, so there are two
  // endings.
  EXPECT_EQ(NahradKonceRadku(u"\r\r\n", u"."), u"..");
  EXPECT_EQ(NahradKonceRadku(u"bez", u"."), u"bez");
}

TEST(PomFunk, RoundsHalfAwayFromZeroOrTruncates) {
  const struct {
    double value;
    int digits;
    bool truncate;
    double result;
  } pripady[] = {
      {2.5, 0, false, 3},      {-2.5, 0, false, -3},  {1.25, 1, false, 1.3}, {-1.25, 1, false, -1.3},
      {1.2349, 2, false, 1.23}, {1.239, 2, true, 1.23}, {-1.239, 2, true, -1.23}, {1250, -2, false, 1300},
      {0, 2, false, 0},        {0.5, 0, true, 0},
  };
  // EXPECT_DOUBLE_EQ allows a few units in the last place, so 1.3 need not come out exact.
  for (const auto& p : pripady)
    EXPECT_DOUBLE_EQ(Zaokrouhli(p.value, p.digits, p.truncate), p.result)
        << p.value << " to " << p.digits << (p.truncate ? " truncated" : "");
}

}  // namespace
