// The message table's invariants and the rewriting of message numbers into texts.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/plgHlasky.h"
#include "rtl/String.h"

namespace {

// Comparing through UTF-8 lets a failure print the Czech and Slovak texts readably.
std::string U8(StringView text) { return ToUtf8(text); }

// Rows 1 to 116, 119 and 120 have Slovak text; 117, 118 and every row from 121 on do not.
bool MaSlovenskyText(TplgTxt index) { return (index >= 1 && index <= 116) || index == 119 || index == 120; }

// Rows up to plgPosledniHlaskaFrameworku are numbered 5000000 plus the index, and later rows
// 5050000 plus (index − 173). For the last row, 344, that gives 5050000 + 171 = 5050171. The set
// catches any number used twice.
TEST(plgHlaskyTabulka, EveryRowKnowsItsIndexAndNumber) {
  std::set<uint32_t> cisla;
  for (size_t i = 0; i < GplgHlasky.size(); ++i) {
    const TplgHlaska& radek = GplgHlasky[i];
    EXPECT_EQ(radek.SelfIdent, i);
    const uint32_t ocekavane = i <= plgPosledniHlaskaFrameworku ? 5000000 + i : 5050000 + (i - 173);
    EXPECT_EQ(radek.W, ocekavane) << "row " << i;
    EXPECT_TRUE(cisla.insert(radek.W).second) << "duplicate number in row " << i;
  }
  EXPECT_EQ(GplgHlasky.size(), 345u);
  EXPECT_EQ(GplgHlasky[344].W, 5050171u);
}

// Row 0 is the only row whose Czech text is empty; every other index must yield text.
TEST(plgHlaskyTabulka, OnlyRowZeroIsEmpty) {
  EXPECT_TRUE(GplgHlasky[0].H.empty());
  for (size_t i = 1; i < GplgHlasky.size(); ++i) EXPECT_FALSE(GplgHlasky[i].H.empty()) << "row " << i;
}

// The \001 emphasis marks, the "\r" breaks and the "%s" specifiers are stored literally, not
// escaped or rewritten.
TEST(plgHlaskyTabulka, CzechTextsKeepTheirMarksAndLineBreaks) {
  struct Pripad {
    TplgTxt index;
    StringView text;
  };
  const Pripad pripady[] = {
      {1, u"OK"},
      {3, u"Uložit změny ?"},
      {6, u"Opravdu si přejete smazat\001 všechny \001označené záznamy"},
      {48, u"Byly nalezeny nové soubory pro import.\r\rPokud neprovedete import v tuto chvíli, máte možnost ho "
           u"provést později ručně - soubory jsou umístěny v podadresáři SYSTEM v cestě, kde se nachází plugin %s."},
      {69, u", dluh  %s Kč  ke dni  %s"},
      {117, u"Externí hlášky"},
      {172, u"Tento plugin nepodporuje automatickou odinstalaci."},
      {173, u"Doklad Brenolu"},
      {238, u"0=Zápůjčka i vratka\r1=Pouze zápůjčka\r2=Pouze vratka"},
      {344, u"Převzal"},
  };
  for (const Pripad& p : pripady) EXPECT_EQ(U8(GplgHlasky[p.index].H), U8(p.text)) << "row " << p.index;
}

// A Slovak text must exist on exactly the rows MaSlovenskyText names, neither more nor fewer.
TEST(plgHlaskyTabulka, SlovakColumnFillsExactlyTheTranslatedFrameworkRows) {
  for (size_t i = 0; i < GplgHlasky.size(); ++i)
    EXPECT_EQ(!GplgHlasky[i].SK.empty(), MaSlovenskyText(static_cast<TplgTxt>(i))) << "row " << i;
  EXPECT_EQ(U8(GplgHlasky[3].SK), "Uložiť zmeny ?");
  EXPECT_EQ(U8(GplgHlasky[7].SK), "(nie je)");
  EXPECT_EQ(U8(GplgHlasky[15].SK), "Zavrieť");
}

// A translation must keep what formatting and the host's windows rely on: the same format
// specifiers in the same order, the same emphasis marks and the same line breaks.
std::vector<String> Znacky(StringView text) {
  std::vector<String> znacky;
  for (size_t i = 0; i < text.size(); ++i) {
    // A '%' takes the next character with it and skips it, so "%%" counts once and a '%' at the
    // very end is ignored. For example, ", dluh  %s Kč  ke dni  %s" gives {"%s", "%s"}.
    if (text[i] == u'%' && i + 1 < text.size()) {
      znacky.emplace_back(text.substr(i, 2));
      ++i;
    } else if (text[i] == u'\001' || text[i] == u'\003' || text[i] == u'\r') {
      znacky.emplace_back(1, text[i]);
    }
  }
  return znacky;
}

// Row 0 is skipped, and so is every row without a Slovak text.
TEST(plgHlaskyTabulka, SlovakTextsKeepTheFormatSpecifiersAndMarksOfTheCzech) {
  for (size_t i = 1; i < GplgHlasky.size(); ++i) {
    if (GplgHlasky[i].SK.empty()) continue;
    EXPECT_EQ(Znacky(GplgHlasky[i].SK), Znacky(GplgHlasky[i].H)) << "row " << i;
  }
}

// A count of 20 or more rows identical to the Czech fails the test.
TEST(plgHlaskyTabulka, SlovakIsATranslationNotACopy) {
  int stejnych = 0;
  for (size_t i = 1; i < GplgHlasky.size(); ++i)
    if (!GplgHlasky[i].SK.empty() && GplgHlasky[i].SK == GplgHlasky[i].H) ++stejnych;
  // Words both languages share ("OK", "Autor", "Logo", ...) may stand as they are; little else.
  EXPECT_LT(stejnych, 20);
}

// Only the listed rows may carry a GUID, a note, an English or a German text. The second loop
// requires all four to be empty on every other row.
TEST(plgHlaskyTabulka, GuidsNotesAndPortalColumns) {
  struct Pripad {
    TplgTxt index;
    StringView guid, poznamka, anglicky, nemecky;
  };
  const Pripad pripady[] = {
      {1, u"", u"text na klávese OK", u"OK", u"OK"},
      {2, u"", u"", u"Cancel", u""},
      {7, u"", u"", u"(none)", u""},
      {11, u"{B24F7317-2850-4E23-84C2-23759E2104BD}", u"", u"", u""},
      {12, u"{E72DC09D-A06D-4712-B44E-40F8D4023DD9}", u"", u"", u""},
      {13, u"{69B3748A-4A0D-4FAF-95DA-C5A86EAAF64C}", u"", u"", u""},
      {75, u"", u"", u"Author", u"Autor"},
      {76, u"", u"", u"Creation date", u""},
  };
  std::set<size_t> popsane;
  for (const Pripad& p : pripady) {
    const TplgHlaska& radek = GplgHlasky[p.index];
    EXPECT_EQ(U8(radek.GUID), U8(p.guid)) << "row " << p.index;
    EXPECT_EQ(U8(radek.I), U8(p.poznamka)) << "row " << p.index;
    EXPECT_EQ(U8(radek.E), U8(p.anglicky)) << "row " << p.index;
    EXPECT_EQ(U8(radek.D), U8(p.nemecky)) << "row " << p.index;
    popsane.insert(p.index);
  }
  for (size_t i = 0; i < GplgHlasky.size(); ++i) {
    if (popsane.count(i)) continue;
    const TplgHlaska& radek = GplgHlasky[i];
    EXPECT_TRUE(radek.GUID.empty() && radek.I.empty() && radek.E.empty() && radek.D.empty()) << "row " << i;
  }
}

// Only a whole message that is exactly one row's number is replaced. Row 0's number, the gap after
// the framework rows, numbers past the last row, signs, overflow and trailing characters all come
// back unchanged.
TEST(plgPrelozChybu, ReplacesAMessageNumberByItsText) {
  struct Pripad {
    StringView zprava;
    StringView vysledek;
  };
  const Pripad pripady[] = {
      {u"5050000", u"Doklad Brenolu"},  // the first dispensary row
      {u"5050171", u"Převzal"},         // the last row
      {u"5000003", u"Uložit změny ?"},
      {u"4999999", u"4999999"},  // below the numbers of the table
      {u"abc", u"abc"},          // not a number
      {u"5000000", u"5000000"},  // row 0 is not searched
      {u"5000173", u"5000173"},  // between the framework's and the dispensary's numbers
      {u"5050172", u"5050172"},  // past the last row
      {u"-5050000", u"-5050000"},
      {u"99999999999", u"99999999999"},  // beyond any integer
      {u"5050000 ", u"5050000 "},        // something after the number
      {u"", u""},
      {u"Cannot insert the value NULL", u"Cannot insert the value NULL"},
  };
  for (const Pripad& p : pripady) EXPECT_EQ(U8(plgPrelozChybu(p.zprava)), U8(p.vysledek)) << U8(p.zprava);
}

// Index 0 and any index from 345, the table's size, give an empty text; plgText returns a text it
// has no row for unchanged.
TEST(plgHlaska, RowZeroAndIndexesPastTheTableAreEmpty) {
  EXPECT_EQ(plgHlaska(0), u"");
  EXPECT_EQ(plgHlaska(345), u"");
  EXPECT_EQ(plgHlaska(65535), u"");
  EXPECT_EQ(plgText(u"Brenol"), u"Brenol");
}

}  // namespace
