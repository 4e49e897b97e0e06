// The attribute-definition codec: the host reads DefAttrs field by field, so every position,
// default and line-break mark must be exact.
#include <gtest/gtest.h>

#include <vector>

#include "core/sqViewAttr.h"
#include "rtl/String.h"

namespace {

// The fields of one serialised column, split at U+0001.
std::vector<String> Pole(StringView text) {
  std::vector<String> pole(1);
  for (const char16_t c : text) {
    if (c == u'\u0001') {
      pole.emplace_back();
    } else {
      pole.back() += c;
    }
  }
  return pole;
}

TEST(T_OP_DefiniceAtributu, NewColumnCarriesTheHostDefaults) {
  T_OP_DefiniceAtributu sloupec;
  sloupec.JmenoSys = u"ID";
  const std::vector<String> ocekavana{u"ID", u"",  u"",  u"0", u"",  u"1", u"0", u"1", u"1024", u"0", u"0", u"",
                                      u"",   u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"",     u"",  u"0", u"0"};
  EXPECT_EQ(Pole(sloupec.Zakoduj()), ocekavana);
}

TEST(T_OP_DefiniceAtributu, EveryFieldLandsAtItsPosition) {
  T_OP_DefiniceAtributu s;
  s.JmenoSys = u"Mnozstvi";
  s.VerejnyNazev = u"Množství";
  s.VerejnyNazevZkr = u"Mn.";
  s.Sirka = 12;
  s.Maska = u"0.00";
  s.Verejny = false;
  s.Sumovat = true;
  s.ProTisk = false;
  s.ZobrazeniPoradi = 3;
  s.Klic = true;
  s.Vyzadovany = true;
  s.Konverze = u"0=Ne";
  s.OstrelAttr = u"TabX.Y";
  s.SysFiltr = 4;
  s.TrideniPoradi = 2;
  s.TrideniTyp = 1;
  s.JeToObrazek = true;
  s.ProcPruh = true;
  s.Barva = true;
  s.Stav = true;
  s.Skupina = u"Skupina";
  s.Bublina = u"Tip";
  s.JeToRTF = true;
  s.JeToHyperLink = true;
  const std::vector<String> ocekavana{u"Mnozstvi", u"Množství", u"Mn.", u"12", u"0.00", u"0", u"1", u"0",
                                      u"3",        u"1",        u"1",   u"0=Ne", u"TabX.Y", u"4", u"2", u"1",
                                      u"1",        u"1",        u"1",   u"1",    u"Skupina", u"Tip", u"1", u"1"};
  EXPECT_EQ(Pole(s.Zakoduj()), ocekavana);
}

TEST(T_OP_DefiniceAtributu, LineBreaksOfConversionAndTooltipBecomeMarks) {
  struct Pripad {
    const char16_t* text;
    const char16_t* ocekavany;
  };
  const Pripad pripady[] = {
      {u"0=Ne\r\n1=Ano", u"0=Ne\u00021=Ano"},       // a CR LF pair is one mark
      {u"0=Ne\r1=Ano", u"0=Ne\u00021=Ano"},         // a lone CR too
      {u"a\r\n\rb", u"a\u0002\u0002b"},             // pair first, then what is left
      {u"a\nb", u"a\nb"},                           // a lone LF is not a line break here
  };
  for (const Pripad& p : pripady) {
    T_OP_DefiniceAtributu s;
    s.Konverze = p.text;
    s.Bublina = p.text;
    const auto pole = Pole(s.Zakoduj());
    EXPECT_EQ(pole[11], p.ocekavany) << ToUtf8(p.text);
    EXPECT_EQ(pole[21], p.ocekavany) << ToUtf8(p.text);
  }
}

TEST(plgZakodujDefinice, ColumnsAreJoinedByOneCarriageReturn) {
  std::vector<T_OP_DefiniceAtributu> sloupce(2);
  sloupce[0].JmenoSys = u"ID";
  sloupce[1].JmenoSys = u"Nazev";
  sloupce[1].Konverze = u"0=Ne\r\n1=Ano";  // its line break must not split the browse's lines
  const String text = plgZakodujDefinice(sloupce);
  EXPECT_EQ(text, sloupce[0].Zakoduj() + u"\r" + sloupce[1].Zakoduj());
  EXPECT_EQ(std::count(text.begin(), text.end(), u'\r'), 1);
}

TEST(plgZakodujDefinice, NoColumnsGiveAnEmptyText) { EXPECT_EQ(plgZakodujDefinice({}), u""); }

}  // namespace
