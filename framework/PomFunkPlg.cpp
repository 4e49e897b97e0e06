// Global settings and binding helpers: reading TabHGlob, normalising typed text, ID sets in SQL.
#include "framework/PomFunkPlg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ostrel/Ostrel.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "rtl/StringList.h"

namespace {

// IDs per INSERT batch of NaplnTabulkuID.
constexpr int kIDVDavce = 25;

// The first `delka` characters (none for a width below 1).
String Orizni(StringView text, int32_t delka) { return LeftStr(text, static_cast<size_t>(std::max(delka, 0))); }

// Pads on the left with `znak` up to `delka` characters: "42", width 5 and '0' give "00042".
String DoplnZleva(StringView text, int32_t delka, char16_t znak) {
  return StringOfChar(znak, delka - static_cast<int>(text.size())) + String(text);
}

// Pads on the right the same way: "42", width 5 and '0' give "42000".
String DoplnZprava(StringView text, int32_t delka, char16_t znak) {
  return String(text) + StringOfChar(znak, delka - static_cast<int>(text.size()));
}

// The integer part of a number written with "." as the separator (not a number: 0), clamped.
int64_t CeleCislo(StringView text, int64_t minimum, int64_t maximum) {
  double hodnota = 0;
  // Parsing uses the invariant settings, so "12.7" parses but "12,7" gives 0. NaN is refused here
  // because it would fail both bound checks below and reach the cast.
  if (!TryStrToFloat(text, hodnota, InvariantFormatSettings()) || std::isnan(hodnota)) return 0;
  hodnota = std::trunc(hodnota);
  // Truncation goes toward zero: 12.7 gives 12 and -3.9 gives -3. The bounds are compared as
  // doubles, so a value past the range is clamped before the cast.
  if (hodnota <= static_cast<double>(minimum)) return minimum;
  if (hodnota >= static_cast<double>(maximum)) return maximum;
  return static_cast<int64_t>(hodnota);
}

String PoziceKVazby(const String& text, const THGlob& nastaveni) {
  // Unread settings hold width 0, which would cut every position to nothing, so the trimmed text
  // is kept as it is.
  if (!nastaveni.JeNacten()) return text;
  const String oriznuty = Orizni(text, nastaveni.DelkaPoziceKV);
  // Width 6 with alignment 2 turns "123" into "000123". Width 3 turns "12345" into "123" whatever
  // the alignment.
  switch (nastaveni.ZarovnaniPoziceKV) {
    case 1: return DoplnZleva(oriznuty, nastaveni.DelkaPoziceKV, u' ');
    case 2: return DoplnZleva(oriznuty, nastaveni.DelkaPoziceKV, u'0');
    default: return oriznuty;
  }
}

String Operace(const String& text, const THGlob& nastaveni) {
  constexpr int32_t kDelkaOperace = 4;
  // The width is fixed at 4, and the setting is used even when unread. Its default 0 pads with
  // blanks, so "7" gives "   7"; with 1 it gives "0007".
  return DoplnZleva(Orizni(text, kDelkaOperace), kDelkaOperace, nastaveni.ZarovnaniOperaceTechPos == 1 ? u'0' : u' ');
}

String RegCislo(const String& text, const THGlob& nastaveni) {
  if (!nastaveni.JeNacten()) return text;
  // Alignment 3 fills on the right: width 5 turns "12" into "12000".
  const String oriznuty = Orizni(text, nastaveni.DelkaRegCislaZbozi);
  switch (nastaveni.ZarovnaniRegCislaZbozi) {
    case 2: return DoplnZleva(oriznuty, nastaveni.DelkaRegCislaZbozi, u'0');
    case 3: return DoplnZprava(oriznuty, nastaveni.DelkaRegCislaZbozi, u'0');
    default: return oriznuty;
  }
}

}  // namespace

// ---- THGlob ------------------------------------------------------------------------------------

void THGlob::NactiHGlob(const Ostrel& ostrel) {
  // Reads at most once: later calls return at once until Zapomen resets the flag.
  if (FNacteno || !ostrel) return;
  const OxQuery hglob = ostrel.OpenSql(u"SELECT * FROM TabHGlob");
  DelkaPoziceKV = hglob.GetFieldByName(u"DelkaPoziceKV").ToInt();
  ZarovnaniPoziceKV = hglob.GetFieldByName(u"ZarovnaniPoziceKV").ToInt();
  DelkaRegCislaZbozi = hglob.GetFieldByName(u"DelkaRegCislaZbozi").ToInt();
  ZarovnaniRegCislaZbozi = hglob.GetFieldByName(u"ZarovnaniRegCislaZbozi").ToInt();
  if (hglob.FindField(u"ZarovnaniOperaceTechPos"))
    ZarovnaniOperaceTechPos = hglob.GetFieldByName(u"ZarovnaniOperaceTechPos").ToInt();
  // Set only after every field was read, so a failing query or field lookup leaves the object
  // marked unread and a later call reads again.
  FNacteno = true;
}

// Assigning a fresh object resets every number to 0 and the flag to unread in one step.
void THGlob::Zapomen() { *this = THGlob(); }

THGlob& HGlob() {
  // A function-local static, built on the first call and shared by every caller in the process.
  static THGlob nastaveni;
  return nastaveni;
}

// ---- ZarovnejText ------------------------------------------------------------------------------

String ZarovnejText(TZarovnani zarovnani, StringView text, const THGlob& nastaveni) {
  // zrNic keeps even the surrounding blanks.
  if (zarovnani == zrNic) return String(text);
  const String oriznuty = Trim(text);
  // Blank input stays empty instead of becoming "0" under zrNumber or zrByte.
  if (oriznuty.empty()) return oriznuty;
  switch (zarovnani) {
    case zrNumber:
      return IntToStr(CeleCislo(oriznuty, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    // "300" gives "255", and "-5" and "abc" both give "0".
    case zrByte: return IntToStr(CeleCislo(oriznuty, 0, 255));
    case zrPoziceKVazby: return PoziceKVazby(oriznuty, nastaveni);
    case zrOperace: return Operace(oriznuty, nastaveni);
    case zrRegCis: return RegCislo(oriznuty, nastaveni);
    case zrNic:
    case zrTrimOnly: break;
  }
  return oriznuty;
}

// ---- Sets of record IDs ------------------------------------------------------------------------

std::vector<String> IDZeSeznamu(StringView idCarkou) {
  TStringList seznam;
  // Blanks around the whole list are dropped before it is split.
  seznam.SetCommaText(Trim(idCarkou));
  std::vector<String> id;
  for (int i = 0; i < seznam.Count(); ++i) {
    const String polozka = Trim(seznam[i]);
    if (polozka.empty()) continue;
    int64_t cislo = 0;
    // One bad item refuses the whole list; no partial result is returned.
    if (!TryStrToInt64(polozka, cislo)) throw EConvertError(u"'" + polozka + u"' is not a valid integer value");
    // The number is written back as decimal text, so "007" becomes "7".
    id.push_back(IntToStr(cislo));
  }
  return id;
}

int32_t AktualniID(const Ostrel& ostrel) {
  const Variant id = ostrel.GetCurrentId();
  // A Null, empty or blank current ID gives 0 instead of a conversion error.
  if (id.IsNullOrEmpty() || Trim(id.ToString()).empty()) return 0;
  return id.ToInt();
}

String OznaceneID(const Ostrel& ostrel) {
  const String oznacene = ostrel.GetMarkedIds();
  // Marked IDs are returned as the host gave them. Only the fallback is normalised, and it gives
  // "0" when there is no current record.
  if (!Trim(oznacene).empty()) return oznacene;
  return IntToStr(AktualniID(ostrel));
}

void NaplnTabulkuID(const Ostrel& ostrel, StringView idCarkou, StringView tabulka) {
  // The list is parsed before any SQL runs, so a bad item leaves the table as it was.
  const std::vector<String> id = IDZeSeznamu(idCarkou);
  const String jmeno(tabulka);
  // An existing table is emptied instead of recreated, so repeated calls reuse it.
  ostrel.ExecSql(u"IF OBJECT_ID('tempdb.." + jmeno + u"')IS NULL CREATE TABLE " + jmeno +
                 u"(ID INT NOT NULL) ELSE TRUNCATE TABLE " + jmeno);
  String davka;
  for (size_t i = 0; i < id.size(); ++i) {
    davka += u"INSERT " + jmeno + u"(ID) VALUES(" + id[i] + u")\r";
    // 60 IDs run as three batches of 25, 25 and 10 INSERTs; the last batch is sent after the loop.
    if ((i + 1) % kIDVDavce == 0) {
      ostrel.ExecSql(davka);
      davka.clear();
    }
  }
  if (!davka.empty()) ostrel.ExecSql(davka);
}

void ZrusTabulkuID(const Ostrel& ostrel, StringView tabulka) {
  // %0:s takes the first argument again, so one argument fills both places.
  ostrel.ExecSql(Format(u"IF OBJECT_ID('tempdb..%s') IS NOT NULL DROP TABLE %0:s", {tabulka}));
}

bool NeexistujeZaznam(const Ostrel& ostrel, StringView tabulka, StringView podminka) {
  String dotaz = u"IF EXISTS(SELECT * FROM " + String(tabulka);
  if (!Trim(podminka).empty()) dotaz += u" WHERE " + String(podminka);
  dotaz += u") SELECT 1 ELSE SELECT 0";
  // The query's only column is 1 when a matching row exists, so 0 means there is none.
  return ostrel.OpenSql(dotaz).GetField(0).ToInt() == 0;
}
