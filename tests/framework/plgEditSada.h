// The record editor tests' own world: a small definition set (a table with the editor lock and a
// conversion list, one without the lock), the browses that edit them, and an editor of the
// maker's kind with a labelled name, a number, an organisation bound to the host's code list and a
// note on a second page. A test says what its editor's hooks answer through EditorTest's switches.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "definitions/plgDefinice.h"
#include "framework/plgSadaTestu.h"
#include "definitions/plgType.h"
#include "framework/DBEditOX.h"
#include "framework/NapojPlgCiselniky.h"
#include "framework/plgAkce.h"
#include "framework/plgEdit_Korvex.h"
#include "host/ScriptedSession.h"
#include "rtl/Format.h"
#include "vcl/ComCtrls.h"
#include "vcl/DB.h"

namespace edit_test {

// The numbers index kTabulky and kPrehledy below, whose entry 0 is empty.
inline constexpr TplgTabulka tZkouska = TplgTabulka{1};
inline constexpr TplgTabulka tBezZamku = TplgTabulka{2};
inline constexpr TplgBrowse bZkouska = TplgBrowse{1};
inline constexpr TplgBrowse bBezZamku = TplgBrowse{2};
// The host numbers of the two browses.
inline constexpr int32_t kCisloZkousky = 100007;
// The host number of the browse of the table without the lock.
inline constexpr int32_t kCisloBezZamku = 100008;

// What the test editor's hooks do; reset by every test.
struct Prepinace {
  // The hook's own verdict, combined by AND with the inherited one.
  bool validaceOk = true;
  // When false, the inherited Validace is not called at all.
  bool volatZdedenouValidaci = true;
  std::vector<String> hacky;  // the hooks in the order they ran
  // Counts setForm calls.
  int setForm = 0;            // setForm calls (editable records only)
  // Raised by every constructor and lowered by every destructor, so a test can see that no editor
  // outlived it.
  int zivych = 0;             // editors alive
};
// Being inline, this is one object for the whole program, shared by every file that includes this
// header.
inline Prepinace g_prepinace;

// The maker's editor on KTabZkouska.
class TfedZkouska final : public TfrmPlgEditor_Korvex {
 public:
  TfedZkouska(TComponent* owner, const Ostrel& ostrel, TplgAkcePrehledu* akce, TDataSource* data)
      : TfrmPlgEditor_Korvex(owner, ostrel, akce, data) {
    // Counted first, so that every constructed editor is matched by the decrement in the
    // destructor.
    ++g_prepinace.zivych;
    SetCaption(u"Zkouška");
    TabSheetEdit1->SetCaption(u"Hlavní");
    // Each control is owned by the editor and named, so a test or a driver can find it by name.
    lbNazev = &Pridej<TLabel>(TabSheetEdit1, u"lbNazev");
    edNazev = &Pridej<TDBEditOX>(TabSheetEdit1, u"edNazev");
    lbOrg = &Pridej<TLabel>(TabSheetEdit1, u"lbOrg");
    lbOrg->SetCaption(u"CisloOrg");
    cbOrg = &Pridej<TComboEditOX>(TabSheetEdit1, u"cbOrg");
    // The organisation label points at the code edit.
    lbOrg->SetFocusControl(cbOrg);
    cbFirma = &Pridej<TComboEditOX>(TabSheetEdit1, u"cbFirma");
    lbCislo = &Pridej<TLabel>(TabSheetEdit1, u"lbCislo");
    edCislo = &Pridej<TDBEditOX>(TabSheetEdit1, u"edCislo");
    // A second page that the derived editor adds to the base's page control.
    TabSheetEdit2 = &Pridej<TTabSheet>(PageControlEdit, u"TabSheetEdit2");
    TabSheetEdit2->SetPageControl(PageControlEdit);
    TabSheetEdit2->SetCaption(u"Poznámka");
    lbPoznamka = &Pridej<TLabel>(TabSheetEdit2, u"lbPoznamka");
    edPoznamka = &Pridej<TDBEditOX>(TabSheetEdit2, u"edPoznamka");
    // A layout a person can read in the window's pictures: labels left, fields right.
    lbNazev->SetBounds(12, 16, 84, 13);
    edNazev->SetBounds(100, 12, 260, 21);
    lbOrg->SetBounds(12, 46, 84, 13);
    cbOrg->SetBounds(100, 42, 80, 21);
    cbFirma->SetBounds(184, 42, 176, 21);
    lbCislo->SetBounds(12, 76, 84, 13);
    edCislo->SetBounds(100, 72, 80, 21);
    lbPoznamka->SetBounds(12, 16, 84, 13);
    edPoznamka->SetBounds(100, 12, 260, 21);
  }
  // Pairs with the increment in the constructor.
  ~TfedZkouska() override { --g_prepinace.zivych; }

  TLabel* lbNazev;
  TDBEditOX* edNazev;
  TLabel* lbOrg;
  TComboEditOX* cbOrg;
  TComboEditOX* cbFirma;
  TLabel* lbCislo;
  TDBEditOX* edCislo;
  TTabSheet* TabSheetEdit2;
  TLabel* lbPoznamka;
  TDBEditOX* edPoznamka;

  using TfrmPlgEditor::ChybneZadano;
  void setForm() override { ++g_prepinace.setForm; }

 protected:
  void FormCreate() override {
    // The base runs first, then the three fields are bound to their columns.
    TfrmPlgEditor_Korvex::FormCreate();
    SetLabelAndDBEdit(lbNazev, edNazev, u"Nazev");
    SetLabelAndDBEdit(lbCislo, edCislo, u"Cislo");
    SetLabelAndDBEdit(lbPoznamka, edPoznamka, u"Poznamka");
    // Binds the code edit and the name box to the host's code list of browse 11, keyed by IDOrg in
    // the editor's own data source.
    napoj_CisOrgDB(*napojovatko, {.form = this, .browse = 11}, cbOrg, cbFirma,
                   TplgKlicDB{.field_Name = u"IDOrg", .DataSource = DataSourceEdit});
  }
  void OpenAllQueries() override {
    // Each hook records its name before delegating, so a test can check the order in which they
    // ran.
    g_prepinace.hacky.push_back(u"OpenAllQueries");
    TfrmPlgEditor_Korvex::OpenAllQueries();
  }
  void CloseAllQueries() override {
    g_prepinace.hacky.push_back(u"CloseAllQueries");
    TfrmPlgEditor_Korvex::CloseAllQueries();
  }
  bool Validace() override {
    g_prepinace.hacky.push_back(u"Validace");
    // Short-circuit: with volatZdedenouValidaci off, the inherited check is skipped and counts as
    // passed. validaceOk false fails the whole check even when the inherited one passes.
    const bool zdedena = !g_prepinace.volatZdedenouValidaci || TfrmPlgEditor_Korvex::Validace();
    return zdedena && g_prepinace.validaceOk;
  }
  bool ValidaceCancel() override {
    g_prepinace.hacky.push_back(u"ValidaceCancel");
    return TfrmPlgEditor_Korvex::ValidaceCancel();
  }

 private:
  // Creates a control owned by the editor under the given parent, with a default position and size
  // that the constructor then changes.
  template <class C>
  C& Pridej(TWinControl* rodic, StringView jmeno) {
    C& c = New<C>(*this);
    c.SetName(String(jmeno));
    c.SetParent(rodic);
    c.SetBounds(8, 8, 120, 21);
    // Windowed controls take part in tab order; tab sheets are excluded.
    if constexpr (std::is_base_of_v<TWinControl, C> && !std::is_same_v<C, TTabSheet>) c.SetTabStop(true);
    return c;
  }
};

// Class descriptors fixed at compile time; Prehled points every browse at them.
inline constinit const TplgTridaEditoru TridaTfedZkouska = plgTridaEditoru<TfedZkouska>(u"TfedZkouska");
inline constinit const TplgTridaAkci TridaAkci = plgTridaAkci<TplgAkcePrehledu>(u"TplgAkcePrehledu");

// ---- The definitions ----------------------------------------------------------------------------

inline const TplgTabulkaDef kZkouska{
    .SelfIdent = tZkouska,
    .JmenoSys = u"KTabZkouska",
    .Atributy = {{.UTyp = plg_utaSystemoveCislo},
                 {.JmenoSys = u"Nazev",
                  .JmenoVerejne = u"Název",
                  .JmenoVerejneZkr = u"Náz.",
                  .Typ = taNVarChar,
                  .Delka = 40,
                  .NULL_ = nNOTNULL,
                  .Hint = u"Název nástroje"},
                 {.JmenoSys = u"Cislo", .JmenoVerejne = u"Číslo", .Typ = taInt, .NULL_ = nNULL},
                 {.JmenoSys = u"IDOrg", .JmenoVerejne = u"Organizace", .Typ = taInt, .NULL_ = nNULL},
                 {.JmenoSys = u"Poznamka", .JmenoVerejne = u"Poznámka", .Typ = taNVarChar, .Delka = -1, .NULL_ = nNULL},
                 {.JmenoSys = u"Stav",
                  .JmenoVerejne = u"Stav",
                  .Typ = taSmallInt,
                  .NULL_ = nNOTNULL,
                  .ServerDEFAULT = u"0",
                  .Konverze = u"0=Rozpracovaný\r\n1=Hotový"},
                 {.UTyp = plg_utaAutor},
                 {.UTyp = plg_utaDatPorizeni},
                 {.UTyp = plg_utaZmenil},
                 {.UTyp = plg_utaDatZmeny},
                 {.UTyp = plg_utaBlokovaniEditoru}}};
// The same columns, but without the editor lock, the conversion list and most public names.
inline const TplgTabulkaDef kBezZamku{
    .SelfIdent = tBezZamku,
    .JmenoSys = u"KTabBezZamku",
    .Atributy = {{.UTyp = plg_utaSystemoveCislo},
                 {.JmenoSys = u"Nazev", .JmenoVerejne = u"Název", .Typ = taNVarChar, .Delka = 40, .NULL_ = nNOTNULL},
                 {.JmenoSys = u"Cislo", .Typ = taInt, .NULL_ = nNULL},
                 {.JmenoSys = u"IDOrg", .Typ = taInt, .NULL_ = nNULL},
                 {.JmenoSys = u"Poznamka", .Typ = taNVarChar, .Delka = -1, .NULL_ = nNULL}}};
// Indexed by table number: kTabulky[1] is kZkouska and kTabulky[2] is kBezZamku.
inline const TplgTabulkaDef* const kTabulky[] = {nullptr, &kZkouska, &kBezZamku};

inline TplgVychoziNastaveniBrowse Prehled(TplgBrowse browse, TplgTabulka tabulka, const char16_t* view,
                                          char16_t odlisit) {
  // Ten zeros plus odlisit and posledni fill the GUID's last group. bZkouska with u'1' gets
  // ...000000000011, 12 and 13 for new, edit and delete.
  const auto guid = [&](char16_t posledni) {
    return String(u"{3C1D5E20-7A1B-4C2D-9E3F-0000000000") + odlisit + posledni + u"}";
  };
  return {.SelfIdent = browse,
          .Jmeno = view,
          .HlavniTabulka = tabulka,
          .JmenoView = view,
          .DefiniceView = u"SELECT * FROM T",
          .SELECT = u"ID",
          .DMAkceClass = &TridaAkci,
          .EditorClass = &TridaTfedZkouska,
          .GUID_ActionNew = guid(u'1'),
          .GUID_ActionEdit = guid(u'2'),
          .GUID_ActionDelete = guid(u'3')};
}

// Indexed by browse number, like kTabulky.
inline const std::vector<TplgVychoziNastaveniBrowse> kPrehledy{
    {}, Prehled(bZkouska, tZkouska, u"hvw_Zkouska", u'1'), Prehled(bBezZamku, tBezZamku, u"hvw_BezZamku", u'2')};

// The prepared set, once per process.
inline const TplgDefinice& Definice() {
  // Prepared on the first call and kept for the rest of the process; every later call returns the
  // same set.
  static const std::unique_ptr<TplgDefinice> definice = sada_testu::Priprav(kTabulky, kPrehledy);
  return *definice;
}

// A reference into the stored set, so it stays valid for the whole process.
inline const String& GuidOprava(TplgBrowse b) { return Definice().Prehled(b)->GUID_ActionEdit; }
inline const String& GuidNovy(TplgBrowse b) { return Definice().Prehled(b)->GUID_ActionNew; }

// ---- The host's database ------------------------------------------------------------------------

inline const std::vector<String> kSloupce{u"ID",    u"Nazev",       u"Cislo",  u"IDOrg",    u"Poznamka",        u"Stav",
                                          u"Autor", u"DatPorizeni", u"Zmenil", u"DatZmeny", u"BlokovaniEditoru"};
// The record's load statement; the ID is appended.
inline const String kNacteni =
    u"SELECT ID,Nazev,Cislo,IDOrg,Poznamka,Stav,Autor,DatPorizeni,Zmenil,DatZmeny,BlokovaniEditoru FROM KTabZkouska "
    u"WHERE ID=";

// The rows of KTabZkouska, the window-size key's browse, the host's settings; every save answers
// the record's ID.
inline void Databaze(ScriptedSession& host, const Variant& zamek = Variant::Null()) {
  // The plugin browse and its current record, 5.
  host.browse.id = kCisloZkousky;
  host.browse.systemName = u"hvw_Zkouska";
  host.browse.currentId = Variant(5);
  // The SPID that DrzeneZamky looks for in BlokovaniEditoru=55.
  host.environment.spid = 55;
  host.OnQuery(u"SELECT * FROM TabHGlob")
      .Returns({u"DelkaPoziceKV", u"ZarovnaniPoziceKV", u"DelkaRegCislaZbozi", u"ZarovnaniRegCislaZbozi"},
               {{Variant(4), Variant(2), Variant(6), Variant(2)}});
  host.OnQuery(u"SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=7").Returns({u"NazevSys"}, {{u"hvw_Zkouska"}});
  // Rows 5, 6 and 7, each named "Kladivo n". Only row 5 carries the given lock; the others have
  // NULL in BlokovaniEditoru.
  for (int32_t id : {5, 6, 7})
    host.OnQuery(kNacteni + Format(u"%d", {id}))
        .Returns(kSloupce, {{id, Format(u"Kladivo %d", {id}), 3, Variant::Null(), Variant::Null(), 0, u"sa",
                             Variant::Null(), Variant::Null(), Variant::Null(), id == 5 ? zamek : Variant::Null()}});
  // An UPDATE of row 5 or 6 answers its ID. No answer is scripted for an UPDATE of row 7.
  host.OnQueryMatching(R"(^UPDATE KTabZkouska SET[\s\S]*WHERE ID=5)").Returns({u""}, {{Variant(5)}});
  host.OnQueryMatching(R"(^UPDATE KTabZkouska SET[\s\S]*WHERE ID=6)").Returns({u""}, {{Variant(6)}});
}

// The statements of the session on KTabZkouska (queries and batches, in order).
inline std::vector<String> ZapisyZkousky(const ScriptedSession& host) {
  std::vector<String> zapisy;
  // Keeps the OpenSql and ExecSql statements that mention KTabZkouska and do not start with
  // SELECT, in call order.
  for (const HostCall& c : host.Calls())
    if ((c.method == u"OpenSql" || c.method == u"ExecSql") && !c.arguments.empty() &&
        c.arguments[0].find(u"KTabZkouska") != String::npos && !c.arguments[0].starts_with(u"SELECT"))
      zapisy.push_back(c.arguments[0]);
  return zapisy;
}

// How many editor locks of KTabZkouska the session's successful calls left taken: an UPDATE that
// writes the session's SPID takes one, one that writes NULL gives it back.
inline int DrzeneZamky(const ScriptedSession& host, int selhaneVolani = 0) {
  int drzene = 0;
  const auto& volani = host.Calls();
  // selhaneVolani is the 1-based number of a call to leave out; the default 0 matches none,
  // because i + 1 is never 0.
  for (size_t i = 0; i < volani.size(); ++i) {
    if (static_cast<int>(i) + 1 == selhaneVolani) continue;
    const HostCall& c = volani[i];
    if ((c.method != u"OpenSql" && c.method != u"ExecSql") || c.arguments.empty()) continue;
    const String& sql = c.arguments[0];
    if (sql.find(u"KTabZkouska") == String::npos) continue;
    // Example: a statement writing BlokovaniEditoru=55 followed by one writing
    // BlokovaniEditoru=NULL leaves 0. A statement containing both also counts 0.
    if (sql.find(u"BlokovaniEditoru=55") != String::npos) ++drzene;
    if (sql.find(u"BlokovaniEditoru=NULL") != String::npos) --drzene;
  }
  return drzene;
}

}  // namespace edit_test
