// The attribute-definition codec.
#include "core/sqViewAttr.h"

#include "rtl/Format.h"

namespace {

// Stands for one line break inside a field, because the CR is already used between columns.
constexpr char16_t kOddelovacRadku = u'\u0002';

// A multi-line text in one line: CR LF first, so that a pair becomes one mark, then lone CRs.
String JednimRadkem(StringView text) {
  // Pairs must go first. Replacing lone CRs first would turn "a\r\nb" into a mark followed by a
  // stray LF, and that LF would stay inside the field.
  const String bezParu = StringReplace(text, u"\r\n", StringView(&kOddelovacRadku, 1), ReplaceFlags::All);
  return StringReplace(bezParu, u"\r", StringView(&kOddelovacRadku, 1), ReplaceFlags::All);
}

int32_t Bit(bool hodnota) { return hodnota ? 1 : 0; }

}  // namespace

String T_OP_DefiniceAtributu::Zakoduj() const {
  // The order of the arguments is the serialised field order. Moving or adding one shifts every
  // later field the host reads.
  return Format(
      u"%s\u0001%s\u0001%s\u0001%d\u0001%s\u0001%d\u0001%d\u0001%d\u0001%d\u0001%d\u0001%d\u0001%s\u0001%s"
      u"\u0001%d\u0001%d\u0001%d\u0001%d\u0001%d\u0001%d\u0001%d\u0001%s\u0001%s\u0001%d\u0001%d",
      {JmenoSys, VerejnyNazev, VerejnyNazevZkr, Sirka, Maska, Bit(Verejny), Bit(Sumovat), Bit(ProTisk),
       ZobrazeniPoradi, Bit(Klic), Bit(Vyzadovany), JednimRadkem(Konverze), OstrelAttr, SysFiltr, TrideniPoradi,
       TrideniTyp, Bit(JeToObrazek), Bit(ProcPruh), Bit(Barva), Bit(Stav), Skupina, JednimRadkem(Bublina),
       Bit(JeToRTF), Bit(JeToHyperLink)});
}

String plgZakodujDefinice(std::span<const T_OP_DefiniceAtributu> sloupce) {
  String text;
  for (const T_OP_DefiniceAtributu& sloupec : sloupce) {
    // The separator goes before every column but the first, so there is none at the end. An empty
    // span returns the empty string.
    if (!text.empty()) text += u'\r';
    text += sloupec.Zakoduj();
  }
  return text;
}
