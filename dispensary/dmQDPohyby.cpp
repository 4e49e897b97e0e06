// Browse actions of the dispensary's document lines: the new-line hook, the delete guard's
// messages and the generation of a return document.
#include "dispensary/dmQDPohyby.h"

#include <functional>
#include <vector>

#include "core/plgHlasky.h"
#include "core/plgMain.h"
#include "dispensary/dmQDDoklady.h"
#include "dispensary/pfrZadejBarCode.h"
#include "dispensary/qdDefinice.h"
#include "dispensary/uPomFunkQD.h"
#include "framework/PomFunkPlg.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "vcl/DB.h"

TKontextHlavicky KontextHlavicky;
bool HlavickaUlozena = false;

namespace {

constexpr int32_t kAltF2 = 0x8000 | 0x71;

// The host's browse of stock items (of the session's current warehouse).
constexpr int32_t kBrowseStavSkladu = 8;

String Hlaska(uint32_t cislo) { return plgHlaska(qdHlaska(cislo)); }

// Runs the host's pick and puts the session's current warehouse back afterwards, whatever the
// pick did (an error of the pick goes on; one of the restore only when the pick succeeded).
bool SObnovouSkladu(const Ostrel& ostrel, const std::function<bool()>& vyber) {
  const String sklad = ostrel.GetCurrentWarehouse();
  bool vybrano = false;
  try {
    vybrano = vyber();
  } catch (...) {
    try {
      ostrel.SetCurrentWarehouse(sklad);
    } catch (...) {
    }
    throw;
  }
  ostrel.SetCurrentWarehouse(sklad);
  return vybrano;
}

// ---- Return generation --------------------------------------------------------------------------

// The series' input switches, in the order of the header's inputs.
struct TVstupyRady {
  int32_t Org = 0;
  int32_t Zakazka = 0;
  int32_t Stredisko = 0;
  int32_t Prac = 0;
  int32_t Prikaz = 0;
  int32_t Operace = 0;
  int32_t Zam = 0;
  bool Zadny() const {
    return Org <= 0 && Zakazka <= 0 && Stredisko <= 0 && Prac <= 0 && Prikaz <= 0 && Operace <= 0 && Zam <= 0;
  }
};

TVstupyRady VstupyRady(const Ostrel& ostrel, const String& rada) {
  const OxQuery q = ostrel.OpenSql(
      u"select VstupOrg, VstupZakazka, VstupStredisko, VstupPrac, VstupPrikaz, VstupOperace, VstupZam from KTabQDRady "
      u"where Rada=" +
      plgNStr(rada));
  if (q.Eof()) return {};
  return {CeleCislo(q.GetField(0)), CeleCislo(q.GetField(1)), CeleCislo(q.GetField(2)), CeleCislo(q.GetField(3)),
          CeleCislo(q.GetField(4)), CeleCislo(q.GetField(5)), CeleCislo(q.GetField(6))};
}

// Each header value common to the documents of all the loan lines, or NULL where they differ
// (NULL counts as 0 or as an empty text in the comparison); columns 5 to 7 are the order and the
// operation only when order, operation number and alternative are all common.
String SpolecneHodnoty(const String& id) {
  const auto spolecne = [](StringView sloupec, StringView prazdna) {
    return Format(u"CASE WHEN MIN(ISNULL(D.%0:s,%1:s))=MAX(ISNULL(D.%0:s,%1:s)) THEN MIN(D.%0:s) END",
                  {sloupec, prazdna});
  };
  const String operace = u"CASE WHEN MIN(ISNULL(D.Operace_IDPrikaz,0))=MAX(ISNULL(D.Operace_IDPrikaz,0)) "
                         u"AND MIN(ISNULL(D.Operace_Doklad,0))=MAX(ISNULL(D.Operace_Doklad,0)) "
                         u"AND MIN(ISNULL(D.Operace_Alt,''))=MAX(ISNULL(D.Operace_Alt,'')) THEN MIN(D.%s) END";
  return u"SELECT " + spolecne(u"IDOrg", u"0") + u", \r       " + spolecne(u"IDZakazka", u"0") + u", \r       " +
         spolecne(u"CisloStrediska", u"''") + u", \r       " + spolecne(u"IDPrac", u"0") + u", \r       " +
         spolecne(u"Operace_IDPrikaz", u"0") + u", \r       " + Format(operace, {u"Operace_IDPrikaz"}) +
         u", \r       " + Format(operace, {u"Operace_Doklad"}) + u", \r       " + Format(operace, {u"Operace_Alt"}) +
         u", \r       " + spolecne(u"IDZam", u"0") + u", \r       " + spolecne(u"IDKontOs", u"0") + u" \r" +
         u"  from KTabQDPohyby P \r    inner join KTabQDDoklady D on D.ID=P.IDDoklad \r" +
         Format(u"  where P.ID in(%s) \r", {id});
}

// The literal of a header value: NULL for a number not greater than 0 or a blank text.
String Cislo(int32_t hodnota) { return hodnota > 0 ? IntToStr(hodnota) : String(u"NULL"); }
String Text(const String& hodnota) { return Trim(hodnota).empty() ? String(u"NULL") : plgNStr(hodnota); }

// The nine header values of the new return document (organisation ... contact person), each only
// where the series shows its input, from the values the loans' documents share.
std::vector<String> HodnotyHlavicky(const Ostrel& ostrel, const String& id, const TVstupyRady& vstupy) {
  if (vstupy.Zadny()) return std::vector<String>(9, u"NULL");
  const OxQuery q = ostrel.OpenSql(SpolecneHodnoty(id));
  const auto cislo = [&](int32_t sloupec) { return q.Eof() ? 0 : CeleCislo(q.GetField(sloupec)); };
  const auto text = [&](int32_t sloupec) {
    return q.Eof() || q.GetField(sloupec).IsNullOrEmpty() ? String() : q.GetField(sloupec).ToString();
  };
  const int32_t prikaz = vstupy.Operace > 0 ? cislo(5) : vstupy.Prikaz > 0 ? cislo(4) : 0;
  return {Cislo(vstupy.Org > 0 ? cislo(0) : 0),
          Cislo(vstupy.Zakazka > 0 ? cislo(1) : 0),
          Text(vstupy.Stredisko > 0 ? text(2) : String()),
          Cislo(vstupy.Prac > 0 ? cislo(3) : 0),
          Cislo(prikaz),
          Cislo(vstupy.Operace > 0 ? cislo(6) : 0),
          Text(vstupy.Operace > 0 ? text(7) : String()),
          Cislo(vstupy.Zam > 0 ? cislo(8) : 0),
          Cislo(vstupy.Zam > 0 ? cislo(9) : 0)};
}

// The batch that creates the return document and one return line per loan line for its whole
// outstanding quantity, and answers the new document's ID. It is one transaction: a statement the
// server refuses leaves neither the header nor any line, and the answer is then 0.
String DavkaVratky(const String& rada, const String& sklad, const std::vector<String>& hodnoty, const String& id) {
  String davka = u"declare @rada nvarchar(10), @Cislo int, @CisloSkladu nvarchar(30), @IDD int \r" +
                 Format(u"select @rada=%s, @CisloSkladu=%s \r", {plgNStr(rada), plgNStr(sklad)}) +
                 u"begin transaction \r"
                 u"set @Cislo=isnull((select max(Cislo)+1 from KTabQDDoklady where Rada=@rada and DruhPohybu=1 and "
                 u"CisloSkladu=@CisloSkladu),1) \r"
                 u"insert into KTabQDDoklady(Rada, Cislo, CisloSkladu, IDOrg, IDZakazka, CisloStrediska, IDPrac, "
                 u"Operace_IDPrikaz, Operace_Doklad, Operace_Alt, IDZam, IDKontOs, DruhPohybu) \r"
                 u"  values(@rada,@Cislo,@CisloSkladu, \r";
  for (const String& hodnota : hodnoty) davka += Format(u"         %s, \r", {hodnota});
  davka += u"         1) \r"
           u"if @@error<>0 goto CHYBAROLLBACK \r"
           u"set @IDD=scope_identity() \r"
           u"insert into KTabQDPohyby(IDDoklad, IDStavSkladu, IDVyrCis, IDKolegy, Mnozstvi, Spotreba) \r"
           u"  select @IDD, IDStavSkladu, IDVyrCis, ID, mnozstvi-isnull(mnozstviVracene,0.0), 0 \r"
           u"    from KTabQDPohyby \r" +
           Format(u"    where ID in (%s) \r", {id}) +
           u"if @@error<>0 goto CHYBAROLLBACK \r"
           u"commit \r"
           u"goto KONEC \r"
           u"CHYBAROLLBACK: \r"
           u"if @@trancount>0 rollback \r"
           u"set @IDD=0 \r"
           u"KONEC: \r"
           u"select isnull(@IDD,0)";
  return davka;
}

// Removes a generated return document with its lines (the trigger lowers the loans' returned
// quantities again); all or nothing. A removal that fails is tried once more before its error goes
// on, since a document left behind would settle loans nobody returned.
void SmazVratku(const Ostrel& ostrel, int32_t id) {
  const String davka = Format(
      u"declare @IDDoklad int\rset @IDDoklad=%d\rbegin transaction\r"
      u"delete from KTabQDPohyby where IDDoklad=@IDDoklad\rif @@error<>0 goto CHYBAROLLBACK\r"
      u"delete from KTabQDDoklady where ID=@IDDoklad\rif @@error<>0 goto CHYBAROLLBACK\r"
      u"commit\rreturn\rCHYBAROLLBACK:\rif @@trancount>0 rollback",
      {id});
  try {
    ostrel.ExecSql(davka);
  } catch (const Exception&) {
    ostrel.ExecSql(davka);
  }
}

}  // namespace

// ---- TdmQDPohyby --------------------------------------------------------------------------------

TdmQDPohyby::TdmQDPohyby(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TplgAkcePrehledu_Korvex(ostrel, browse, editor) {
  if (browse != bQDPohybyVydej) return;
  PridejAkci(u"ActionNovyPrikazOperace", Hlaska(5050170), true, u"", kzpNikdy, kAltF2, Hlaska(5050029),
             u"{1F3C4BB6-357B-4949-AC0E-CA3EAB407B4B}", [this] { ActionNovyPrikazOperace(); });
}

TdmQDPohyby::TdmQDPohyby(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmQDPohyby(ostrel, bZadny, definice.EditorClass) {}

void TdmQDPohyby::ActionNovyPrikazOperace() {
  FNovyZPrikazOperace = true;
  struct Konec {
    bool& priznak;
    ~Konec() { priznak = false; }
  } konec{FNovyZPrikazOperace};
  ActionNew();
}

void TdmQDPohyby::ActionDelete() {
  SmazSHlaskou(FOstrel(), {5050049, 5050062}, [this] { TplgAkcePrehledu_Korvex::ActionDelete(); });
}

void TdmQDPohyby::OnNovaVeta(TDataSet& pole, bool& prerusit, bool prvniPruchod) {
  TplgAkcePrehledu_Korvex::OnNovaVeta(pole, prerusit, prvniPruchod);
  if (prerusit) return;
  // Abandoned on every way out but the accepting ones.
  prerusit = true;
  const int32_t doklad = KontextHlavicky.IDDoklad;
  if (doklad <= 0) return FOstrel().ShowError(Hlaska(5050034));  // "Nelze zakládat položku mimo doklad."
  const OxQuery stav = FOstrel().OpenSql(
      Format(u"select case when realizovano=1 then 1 else 0 end from KTabQDDoklady where ID=%d", {doklad}));
  // A document deleted since its lines were opened takes no line either.
  if (stav.Eof()) return FOstrel().ShowError(Hlaska(5050034));
  if (CeleCislo(stav.GetField(0)) == 1) return FOstrel().ShowError(Hlaska(5050035));
  const bool vydej = FOstrel().GetBrowseId() == CisloPrehleduVydejny(FOstrel(), Definice(), bQDPohybyVydej);
  if (!(vydej ? NovyVydej(pole) : NovaVratka(pole))) return;
  pole.FieldByName(u"IDDoklad").SetAsInteger(doklad);
  prerusit = false;
}

namespace {

// Whether new lines start with the bar-code window.
bool CarovyKod(const Ostrel& ostrel) {
  const OxQuery q = ostrel.OpenSql(u"select VyberPolBC from KTabQDKonfigurace where ID=0");
  return !q.Eof() && JeZapnuto(q.GetField(0));
}

}  // namespace

bool TdmQDPohyby::NovyVydej(TDataSet& pole) {
  const TKontextHlavicky& k = KontextHlavicky;
  const bool zPrikazu = FNovyZPrikazOperace;
  int32_t stavSkladu = 0;
  if (CarovyKod(FOstrel())) {
    int32_t kolega = 0;
    if (!TfrmZadejBarCode::go(FOstrel(), true, stavSkladu, kolega, 0, 0, u"", 0, zPrikazu ? k.Operace_IDPrikaz : 0,
                              zPrikazu ? k.Operace_Doklad : 0, zPrikazu ? k.Operace_Alt : String(), 0, 0))
      return false;
  } else {
    const String podminka = zPrikazu && k.Operace_IDPrikaz > 0
                                ? PodminkaNaradiPrikazu(u"TabStavSkladu.IDKmenZbozi", k.Operace_IDPrikaz,
                                                        k.Operace_Doklad, k.Operace_Alt)
                                : String();
    Variant vybrane;
    if (!SObnovouSkladu(FOstrel(), [&] {
          return FOstrel().SelectFromBrowse(kBrowseStavSkladu, u"ID", vybrane, podminka, Hlaska(5050036), 0);
        }))
      return false;
    stavSkladu = CeleCislo(vybrane);
  }
  if (stavSkladu <= 0) return false;
  pole.FieldByName(u"IDStavSkladu").SetAsInteger(stavSkladu);
  return true;
}

bool TdmQDPohyby::NovaVratka(TDataSet& pole) {
  const TKontextHlavicky& k = KontextHlavicky;
  const int32_t vydeje = CisloPrehleduVydejny(FOstrel(), Definice(), bQDPohybyVydejRO);
  const String podminka = PodminkaVydejuKVraceni(FOstrel().GetCurrentWarehouse(), k);
  int32_t stavSkladu = 0;
  int32_t kolega = 0;
  if (CarovyKod(FOstrel())) {
    if (!TfrmZadejBarCode::go(FOstrel(), false, stavSkladu, kolega, k.IDOrg, k.IDZakazka, k.CisloStrediska, k.IDPrac,
                              k.Operace_IDPrikaz, k.Operace_Doklad, k.Operace_Alt, k.IDZam, k.IDKontOs) ||
        stavSkladu <= 0)
      return false;
    if (kolega <= 0) {
      // Several loans of the item: the user chooses the one this line settles.
      Variant vybrana;
      if (!FOstrel().SelectFromBrowse(
              vydeje, u"ID", vybrana,
              Format(u"hvw_QDPohybyVydejRO.IDStavSkladu=%d \rand ", {stavSkladu}) + podminka, Hlaska(5050037), 0))
        return false;
      kolega = CeleCislo(vybrana);
      if (kolega <= 0) return false;
    }
  } else {
    Variant id;
    Variant stav;
    if (!FOstrel().SelectFromBrowseEx(vydeje, u"ID", u"IDStavSkladu", id, stav, podminka, Hlaska(5050037), 0, -1,
                                      false, 1))
      return false;
    const String vybrane = SeznamID(id.IsNullOrEmpty() ? String() : id.ToString());
    if (vybrane.empty()) return false;
    if (vybrane.find(u',') != String::npos) {
      // Several loans: after the question each is returned whole, without an editor.
      if (FOstrel().AskYesNoCancel(Hlaska(5050038), -1) == IDYES) {
        FOstrel().ExecSql(
            Format(u"insert into KTabQDPohyby(IDDoklad, IDStavSkladu, IDVyrCis, IDKolegy, Mnozstvi, Spotreba)\r"
                   u"  select %d, IDStavSkladu, IDVyrCis, ID, mnozstvi-isnull(mnozstviVracene,0.0), 0\r"
                   u"    from KTabQDPohyby\r"
                   u"    where ID in (%s)",
                   {k.IDDoklad, vybrane}));
        FOstrel().RefreshBrowse(true);
      }
      return false;
    }
    kolega = StrToInt(vybrane);
    stavSkladu = CeleCislo(stav);
    if (stavSkladu <= 0) return false;
  }
  pole.FieldByName(u"IDStavSkladu").SetAsInteger(stavSkladu);
  pole.FieldByName(u"IDKolegy").SetAsInteger(kolega);
  return true;
}

// ---- TdmQDPohybyVydejRO ---------------------------------------------------------------------------

TdmQDPohybyVydejRO::TdmQDPohybyVydejRO(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TplgAkcePrehledu_Korvex(ostrel, browse, editor) {
  PridejAkci(u"GenerovaniVratky", Hlaska(5050039), true, u"", kzpNikdy, 0, Hlaska(5050029),
             u"{169C53BF-CF05-46B2-9671-372BA2C7D826}", [this] { GenerovaniVratky(); });
}

TdmQDPohybyVydejRO::TdmQDPohybyVydejRO(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmQDPohybyVydejRO(ostrel, bZadny, definice.EditorClass) {}

void TdmQDPohybyVydejRO::GenerovaniVratky() {
  const Ostrel& ostrel = FOstrel();
  if (AktualniID(ostrel) == 0) return;
  const String oznacene = SeznamID(OznaceneID(ostrel));
  if (oznacene.empty() || oznacene == u"0") return;
  // Only the outstanding loan lines of realized documents.
  const OxQuery zbyva = ostrel.OpenSql(
      u"declare @s nvarchar(max)\rset @s=(select convert(nvarchar(10),P.ID)+',' \r"
      u"          from KTabQDPohyby P \r"
      u"            INNER JOIN KTabQDDoklady D ON (D.ID=P.IDDoklad AND D.Realizovano=1) \r"
      u"          where P.IDKolegy is null \r"
      u"            and P.Mnozstvi>P.MnozstviVracene and P.spotreba=0 \r" +
      Format(u"            and P.ID in (%s)\r", {oznacene}) +
      u"          FOR XML PATH ('')) \r"
      u"select @s");
  const String id = SeznamID(zbyva.Eof() || zbyva.GetField(0).IsNullOrEmpty() ? String() : zbyva.GetField(0).ToString());
  if (id.empty()) return ostrel.ShowInfo(Hlaska(5050041));  // "Žádná položka není určena k vrácení."

  String rada;
  if (!VyberRaduDokladu(ostrel, Definice(), 2, rada)) return;
  const std::vector<String> hodnoty = HodnotyHlavicky(ostrel, id, VstupyRady(ostrel, rada));
  const int32_t doklad =
      CeleCislo(ostrel.OpenSql(DavkaVratky(rada, ostrel.GetCurrentWarehouse(), hodnoty, id)).GetField(0));
  if (doklad <= 0) return ostrel.ShowError(Hlaska(5050040));  // "Chyba při založení hlavičky vratky."

  // The document stays only when its editor saved it; any failure on the way removes it too.
  HlavickaUlozena = false;
  try {
    ostrel.RefreshBrowse(true);
    ostrel.EditRecord(CisloPrehleduVydejny(ostrel, Definice(), bQDDokladyPrijem),
                      Format(u"hvw_QDDokladyPrijem.ID=%d", {doklad}));
  } catch (...) {
    if (!HlavickaUlozena) {
      try {
        SmazVratku(ostrel, doklad);
      } catch (...) {
      }
    }
    throw;
  }
  if (HlavickaUlozena) return;
  SmazVratku(ostrel, doklad);
  ostrel.RefreshBrowse(true);
}
