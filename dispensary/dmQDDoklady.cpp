// Browse actions of the dispensary's documents.
#include "dispensary/dmQDDoklady.h"

#include "core/plgMain.h"
#include "dispensary/qdDefinice.h"
#include "dispensary/uPomFunkQD.h"
#include "framework/PomFunkPlg.h"
#include "rtl/Convert.h"
#include "rtl/Format.h"
#include "vcl/DB.h"

namespace {

// Hot keys: virtual-key code plus modifier bits.
constexpr int32_t kShiftF11 = 0x2000 | 0x7A;
// The Windows key codes: 0x7A is F11 and 0x7B is F12, and the bits 0x2000 and 0x4000 add Shift and
// Ctrl.
constexpr int32_t kF12 = 0x7B;
constexpr int32_t kCtrlF12 = 0x4000 | 0x7B;

// The host's browse of stock documents, where the generated issue notes are.
constexpr int32_t kPrehledDokladuZbozi = 18;

// Loan documents: new ones get DruhPohybu 0, and the series offered serve direction 0 or 1.
// FVarianta keeps a reference to this constant, so it must outlive every TdmQDDoklady.
constexpr TdmQDDokladyVarianta kVydej{
    .DruhPohybu = 0,
    .PohybRady = 1,
    .PrehledPolozek = bQDPohybyVydejRO,
    .PodminkaPolozek = u"hvw_QDPohybyVydejRO.IDDoklad=:ID",
    .PodminkaPolozekOznacenych = u"hvw_QDPohybyVydejRO.IDDoklad in (%s)",
    .GUIDRealizace = u"{1433F315-8D7B-4D39-8C5B-7A31E6B78134}",
    .GUIDPrehledPolozek = u"{CE8E773B-543A-4A71-9D98-A61DF29CFF15}",
    .GUIDDokumenty = u"{D071B53E-80C9-4CDE-BA1B-82512792DAAC}",
    .GUIDGenerVydDoSpotery = u"{EAF0841E-605E-4CEC-93B2-30D080A1ED54}",
    .GUIDVydejkaOZ = u"{765320C2-403A-4739-8B08-71BF0525AB24}",
};

// Return documents: new ones get DruhPohybu 1, and the series offered serve direction 0 or 2.
constexpr TdmQDDokladyVarianta kPrijem{
    .DruhPohybu = 1,
    .PohybRady = 2,
    .PrehledPolozek = bQDPohybyPrijemRO,
    .PodminkaPolozek = u"hvw_QDPohybyPrijemRO.IDDoklad=:ID",
    .PodminkaPolozekOznacenych = u"hvw_QDPohybyPrijemRO.IDDoklad in (%s)",
    .GUIDRealizace = u"{5501673A-CE7C-4DB4-A6CF-D3E9B99C04AA}",
    .GUIDPrehledPolozek = u"{2F7C73B9-A335-459C-ADB9-67BFBA096B5C}",
    .GUIDDokumenty = u"{A3700CF6-AAF8-4103-8179-12ECC2BFC307}",
    .GUIDGenerVydDoSpotery = u"{FBB72821-D999-4515-BA38-452BD0F0DF6F}",
    .GUIDVydejkaOZ = u"{CDCF2020-7741-4FC3-A220-0305E2B6D507}",
};

// DokladKRealizaci is 0 again whichever way the new-document action ends.
class NulovaniRealizace {
 public:
  // Clearing on entry as well keeps a value left by an earlier action from realizing an unrelated
  // document.
  NulovaniRealizace() { DokladKRealizaci = 0; }
  // The destructor also runs when the base ActionNew throws, so an exception never leaves a
  // pending document behind.
  ~NulovaniRealizace() { DokladKRealizaci = 0; }
  // Copying is deleted, so exactly one object clears the value in each ActionNew.
  NulovaniRealizace(const NulovaniRealizace&) = delete;
  NulovaniRealizace& operator=(const NulovaniRealizace&) = delete;
};

}  // namespace

TdmQDDoklady::TdmQDDoklady(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor,
                           const TdmQDDokladyVarianta& varianta)
    : TplgAkcePrehledu_Korvex(ostrel, browse, editor), FVarianta(varianta) {
  const String podmenu = plgHlaska(qdHlaska(5050029));
  // Each action captures this and a member pointer, so it runs on this object and its FVarianta.
  const auto pridej = [&](StringView nazevSys, const String& nazev, int32_t hotKey, StringView guid,
                          void (TdmQDDoklady::*akce)()) {
    PridejAkci(nazevSys, nazev, true, u"", kzpNikdy, hotKey, podmenu, guid, [this, akce] { (this->*akce)(); });
  };
  pridej(u"Realizace", plgHlaska(qdHlaska(5050030)), kShiftF11, varianta.GUIDRealizace, &TdmQDDoklady::Realizace);
  pridej(u"PrehledPolozek", plgHlaska(qdHlaska(5050031)), kF12, varianta.GUIDPrehledPolozek,
         &TdmQDDoklady::PrehledPolozek);
  pridej(u"Dokumenty", plgHlaska(qdHlaska(5050158)), 0, varianta.GUIDDokumenty, &TdmQDDoklady::Dokumenty);
  pridej(u"GenerVydDoSpotery", u"-" + plgHlaska(qdHlaska(5050114)), 0, varianta.GUIDGenerVydDoSpotery,
         &TdmQDDoklady::GenerVydDoSpotery);
  pridej(u"VydejkaOZ", plgHlaska(qdHlaska(5050032)), kCtrlF12, varianta.GUIDVydejkaOZ, &TdmQDDoklady::VydejkaOZ);
}

// ---- New, delete -------------------------------------------------------------------------------

bool VyberRaduDokladu(const Ostrel& ostrel, const TplgDefinice& definice, int32_t pohyb, String& rada) {
  // With pohyb 1 this lists the series whose pohyb is 0 or 1.
  const OxQuery rady = ostrel.OpenSql(Format(u"select Rada from KTabQDRady where pohyb in (0,%d)", {pohyb}));
  // Exactly one row means that series is taken without a question. No rows, or two or more, fall
  // through to the user's pick.
  if (!rady.Eof()) {
    const String prvni = rady.GetField(0).ToString();
    rady.Next();
    if (rady.Eof()) {
      rada = prvni;
      return true;
    }
  }
  Variant vybrana;
  // The pick is filtered by the same direction condition. If it returns false (a cancel), rada is
  // left untouched.
  if (!ostrel.SelectFromBrowse(CisloPrehleduVydejny(ostrel, definice, bQDRady), u"Rada", vybrana,
                               Format(u"hvw_QDRady.pohyb in (0,%d)", {pohyb}), plgHlaska(qdHlaska(5050033)), 0))
    return false;
  rada = vybrana.ToString();
  return true;
}

void TdmQDDoklady::OnNovaVeta(TDataSet& pole, bool& prerusit, bool prvniPruchod) {
  // If the base hook abandons the new row, that decision stands and nothing here runs.
  TplgAkcePrehledu_Korvex::OnNovaVeta(pole, prerusit, prvniPruchod);
  if (prerusit) return;
  // Abandoned on every way out but the end.
  prerusit = true;
  String rada;
  // The series is chosen by PohybRady (1 or 2), not by DruhPohybu (0 or 1).
  if (!VyberRaduDokladu(FOstrel(), Definice(), FVarianta.PohybRady, rada)) return;
  const String sklad = FOstrel().GetCurrentWarehouse();
  pole.FieldByName(u"Rada").SetAsString(rada);
  pole.FieldByName(u"DruhPohybu").SetAsInteger(FVarianta.DruhPohybu);
  pole.FieldByName(u"CisloSkladu").SetAsString(sklad);
  // One more than the highest number of the series, direction and warehouse; the unique key
  // refuses the save should another user take the same number meanwhile.
  const String dotaz = Format(u"select isnull((select max(cislo)\r                 from KTabQDDoklady\r"
                              u"                 where Rada=%s and druhPohybu=%d and CisloSkladu=%s),0)+1",
                              {plgNStr(rada), FVarianta.DruhPohybu, plgNStr(sklad)});
  // For example, if series A in warehouse 001 has numbers up to 41 for this direction, the new
  // number is 42. With no documents yet, isnull gives 0+1, which is 1.
  pole.FieldByName(u"Cislo").SetValue(FOstrel().OpenSql(dotaz).GetField(0));
  // The row is accepted only after the series, direction, warehouse and number are all set.
  prerusit = false;
}

void TdmQDDoklady::ActionNew() {
  const NulovaniRealizace nulovani;
  TplgAkcePrehledu_Korvex::ActionNew();
  // The guard cleared the value before the base action, so a nonzero value can only have been set
  // during this ActionNew. The one document it names is realized, with true as the last argument.
  if (DokladKRealizaci != 0) RealizujDoklady(FOstrel(), IntToStr(DokladKRealizaci), true);
}

void TdmQDDoklady::ActionDelete() {
  // The base delete runs inside SmazSHlaskou, which is given the two message numbers for that
  // action.
  SmazSHlaskou(FOstrel(), {5050049, 5050050}, [this] { TplgAkcePrehledu_Korvex::ActionDelete(); });
}

// ---- The document commands ---------------------------------------------------------------------

void TdmQDDoklady::Realizace() { RealizujDoklady(FOstrel(), OznaceneID(FOstrel()), false); }

void TdmQDDoklady::PrehledPolozek() {
  // The browse number is passed to the helper as a callable instead of as a value computed here.
  OtevriSouvisejiciPrehled(
      FOstrel(), [this] { return CisloPrehleduVydejny(FOstrel(), Definice(), FVarianta.PrehledPolozek); },
      FVarianta.PodminkaPolozek, FVarianta.PodminkaPolozekOznacenych);
}

void TdmQDDoklady::Dokumenty() {
  OtevriSouvisejiciPrehled(
      FOstrel(), [this] { return CisloPrehleduVydejny(FOstrel(), Definice(), bQDDokumenty); },
      u"hvw_QDDokumenty.IDDoklad=:ID", u"hvw_QDDokumenty.IDDoklad in (%s)");
}

void TdmQDDoklady::GenerVydDoSpotery() {
  // Without a current row the command does nothing. Otherwise it passes the marked IDs, with true.
  if (AktualniID(FOstrel()) == 0) return;
  GenerujVydejkyDoSpotreby(FOstrel(), OznaceneID(FOstrel()), true);
}

void TdmQDDoklady::VydejkaOZ() {
  // The host browse 18 is used as a fixed number, not resolved per dispensary. The current-row
  // condition uses the document's IDDZ, and the marked form collects IDDZ from each marked
  // document.
  OtevriSouvisejiciPrehled(
      FOstrel(), [] { return kPrehledDokladuZbozi; }, u"TabDokladyZbozi.ID=:IDDZ",
      u"TabDokladyZbozi.ID in(select D.IDDZ from KTabQDDoklady D where D.ID in(%s))");
}

// ---- The two classes ---------------------------------------------------------------------------

TdmQDDokladyVydej::TdmQDDokladyVydej(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmQDDoklady(ostrel, browse, editor, kVydej) {}

// The extended-action form takes only the editor class from the definition and uses bZadny as the
// browse.
TdmQDDokladyVydej::TdmQDDokladyVydej(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmQDDokladyVydej(ostrel, bZadny, definice.EditorClass) {}

TdmQDDokladyPrijem::TdmQDDokladyPrijem(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmQDDoklady(ostrel, browse, editor, kPrijem) {}

TdmQDDokladyPrijem::TdmQDDokladyPrijem(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmQDDokladyPrijem(ostrel, bZadny, definice.EditorClass) {}
