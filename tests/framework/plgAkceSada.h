// The browse-action tests' own world: a small definition set (a header table with the editor
// lock, a table without it, one with a 64-bit identity, a line table and one that is not
// installed), a test editor that does what the test's user does when it is shown, and a tiny
// model of the database's editor locks built from the batches a session ran.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "definitions/plgDefinice.h"
#include "framework/plgSadaTestu.h"
#include "definitions/plgType.h"
#include "framework/plgAkce.h"
#include "framework/plgQuery.h"
#include "host/ScriptedSession.h"
#include "vcl/DB.h"
#include "vcl/Forms.h"

namespace akce_test {

inline constexpr TplgTabulka tHlav = TplgTabulka{1};
inline constexpr TplgTabulka tBez = TplgTabulka{2};
inline constexpr TplgTabulka tVelka = TplgTabulka{3};
inline constexpr TplgTabulka tRadky = TplgTabulka{4};
inline constexpr TplgTabulka tNeinst = TplgTabulka{5};

inline constexpr TplgBrowse bHlav = TplgBrowse{1};
inline constexpr TplgBrowse bBez = TplgBrowse{2};
inline constexpr TplgBrowse bVelka = TplgBrowse{3};
inline constexpr TplgBrowse bRadky = TplgBrowse{4};
inline constexpr TplgBrowse bBezAkci = TplgBrowse{5};
inline constexpr TplgBrowse bNeinst = TplgBrowse{6};

inline constexpr const char16_t* kNovy = u"{6E1B1B10-0C9D-4E0B-9F44-000000000001}";
inline constexpr const char16_t* kOprava = u"{6E1B1B10-0C9D-4E0B-9F44-000000000002}";
inline constexpr const char16_t* kZrusit = u"{6E1B1B10-0C9D-4E0B-9F44-000000000003}";

// ---- The test editor ------------------------------------------------------------------------------

class TZkusebniEditor;
// What the test's user does while the editor is shown; nothing leaves it with Cancel.
inline std::function<void(TZkusebniEditor&)> g_uzivatel;
inline int g_zivychEditoru = 0;

class TZkusebniEditor final : public TForm, public IplgEditorZaznamu {
 public:
  TZkusebniEditor(TComponent* owner, TplgAkcePrehledu* akce, TDataSource* data)
      : TForm(owner), akce_(akce), data_(data) {
    ++g_zivychEditoru;
    OnShow = [this](TObject*) {
      if (g_uzivatel) g_uzivatel(*this);
    };
  }
  ~TZkusebniEditor() override { --g_zivychEditoru; }

  bool BylaZmena() const override { return zmena_; }
  TplgAkcePrehledu& Akce() const { return *akce_; }
  TplgQuery& Zaznam() const { return static_cast<TplgQuery&>(*data_->DataSet()); }
  TField& Pole(StringView jmeno) const { return Zaznam().FieldByName(jmeno); }

  // The user types a value.
  void Zmen(StringView jmeno, const Variant& hodnota) {
    Pole(jmeno).SetValue(hodnota);
    zmena_ = true;
  }
  // OK and Storno as the record editor closes: post (the save) or cancel, then the result.
  void Ok() {
    Zaznam().Post();
    SetModalResult(mrOk);
  }
  void Storno() {
    Zaznam().Cancel();
    SetModalResult(mrCancel);
  }

 private:
  TplgAkcePrehledu* akce_;
  TDataSource* data_;
  bool zmena_ = false;
};

inline Owned<TCustomForm> VytvorZkusebniEditor(TComponent* owner, IOstrel*, TplgAkcePrehleduBase* akce,
                                               TDataSource* data) {
  return Make<TZkusebniEditor>(owner, dynamic_cast<TplgAkcePrehledu*>(akce), data);
}

inline constinit const TplgTridaEditoru TridaZkusebnihoEditoru{.Jmeno = u"TZkusebniEditor",
                                                               .Create = &VytvorZkusebniEditor};
inline constinit const TplgTridaAkci TridaAkci = plgTridaAkci<TplgAkcePrehledu>(u"TplgAkcePrehledu");

// ---- The definitions ----------------------------------------------------------------------------

inline const TplgTabulkaDef kHlav{
    .SelfIdent = tHlav,
    .JmenoSys = u"KTabHlav",
    .Atributy = {{.UTyp = plg_utaSystemoveCislo},
                 {.JmenoSys = u"Nazev", .JmenoVerejne = u"Název", .Typ = taNVarChar, .Delka = 40, .NULL_ = nNOTNULL},
                 {.JmenoSys = u"Poznamka", .Typ = taNVarChar, .Delka = -1, .NULL_ = nNULL},
                 {.JmenoSys = u"Kod", .Typ = taVarChar, .Delka = 10, .NULL_ = nNOTNULL},
                 {.JmenoSys = u"Cislo", .Typ = taInt, .NULL_ = nNOTNULL},
                 {.JmenoSys = u"Stav",
                  .Typ = taSmallInt,
                  .NULL_ = nNOTNULL,
                  .ServerDEFAULT = u"0",
                  .Konverze = u"0=Rozpracovaný\r\n1=Hotový\r\nNULL=Žádný"},
                 {.JmenoSys = u"Cena", .Typ = taNumeric_19_6, .NULL_ = nNULL},
                 {.JmenoSys = u"Datum", .Typ = taDateTime, .NULL_ = nNULL},
                 {.JmenoSys = u"Soucet", .Typ = taInt, .Pocitany = u"Cislo+1"},
                 {.JmenoSys = u"Mimo", .Typ = taInt, .DalsiVlastnosti = {daMimoTabulku}},
                 {.UTyp = plg_utaAutor},
                 {.UTyp = plg_utaDatPorizeni},
                 {.UTyp = plg_utaZmenil},
                 {.UTyp = plg_utaDatZmeny},
                 {.UTyp = plg_utaBlokovaniEditoru}},
    .TriggerBeforeDelete = u"IF EXISTS(SELECT*FROM KTabRadky WHERE IDHlavicky=@ID) SET @Mazat = 0"};
inline const TplgTabulkaDef kBez{.SelfIdent = tBez,
                                 .JmenoSys = u"KTabBez",
                                 .Atributy = {{.UTyp = plg_utaSystemoveCislo},
                                              {.JmenoSys = u"Nazev", .Typ = taNVarChar, .Delka = 20, .NULL_ = nNULL},
                                              {.JmenoSys = u"Pocet", .Typ = taInt, .NULL_ = nNULL}}};
inline const TplgTabulkaDef kVelka{.SelfIdent = tVelka,
                                   .JmenoSys = u"KTabVelka",
                                   .Atributy = {{.UTyp = plg_utaSystemoveCislo64},
                                                {.JmenoSys = u"Nazev", .Typ = taNVarChar, .Delka = 20, .NULL_ = nNULL}}};
inline const TplgTabulkaDef kRadky{.SelfIdent = tRadky,
                                   .JmenoSys = u"KTabRadky",
                                   .Atributy = {{.UTyp = plg_utaSystemoveCislo},
                                                {.JmenoSys = u"IDHlavicky", .Typ = taInt, .NULL_ = nNOTNULL},
                                                {.UTyp = plg_utaBlokovaniEditoru}}};
inline const TplgTabulkaDef kNeinst{.SelfIdent = tNeinst,
                                    .JmenoSys = u"KTabNeinst",
                                    .Atributy = {{.UTyp = plg_utaSystemoveCislo}},
                                    .DalsiVlastnosti = {dtNeinstalovat}};
inline const TplgTabulkaDef* const kTabulky[] = {nullptr, &kHlav, &kBez, &kVelka, &kRadky, &kNeinst};

inline TplgVychoziNastaveniBrowse Prehled(TplgBrowse browse, TplgTabulka tabulka, const char16_t* view,
                                          bool sAkcemi, int odlisit) {
  const auto guid = [&](const char16_t* zaklad) {
    String text(zaklad);
    text[text.size() - 3] = static_cast<char16_t>(u'0' + odlisit);
    return text;
  };
  return {.SelfIdent = browse,
          .Jmeno = view,
          .HlavniTabulka = tabulka,
          .JmenoView = view,
          .DefiniceView = u"SELECT * FROM T",
          .SELECT = u"ID",
          .DMAkceClass = &TridaAkci,
          .EditorClass = &TridaZkusebnihoEditoru,
          .GUID_ActionNew = sAkcemi ? guid(kNovy) : String(),
          .GUID_ActionEdit = sAkcemi ? guid(kOprava) : String(),
          .GUID_ActionDelete = sAkcemi ? guid(kZrusit) : String()};
}

inline const std::vector<TplgVychoziNastaveniBrowse> kPrehledy{
    {},
    Prehled(bHlav, tHlav, u"hvw_Hlav", true, 0),
    Prehled(bBez, tBez, u"hvw_Bez", true, 1),
    Prehled(bVelka, tVelka, u"hvw_Velka", true, 2),
    Prehled(bRadky, tRadky, u"hvw_Radky", true, 3),
    Prehled(bBezAkci, tHlav, u"hvw_BezAkci", false, 4),
    Prehled(bNeinst, tNeinst, u"hvw_Neinst", true, 5)};
inline const TplgExtAkceDef kExtAkce[] = {{}, {.BrowseID = 86, .DMAkceClass = &TridaAkci}};

// The prepared set, once per process.
inline const TplgDefinice& Definice() {
  static const std::unique_ptr<TplgDefinice> definice = sada_testu::Priprav(kTabulky, kPrehledy, kExtAkce);
  return *definice;
}

inline const TplgVychoziNastaveniBrowse& DefPrehledu(TplgBrowse browse) { return *Definice().Prehled(browse); }

// ---- The database's editor locks ------------------------------------------------------------------

// How many editor locks and pre-inserted rows the session's successful batches left taken: each
// batch that writes the lock (UPDATE with the session's SPID, an INSERT with the lock column)
// takes one; one that writes BlokovaniEditoru=NULL or deletes the row gives it back. A call the
// host failed changed nothing.
inline int DrzeneZamky(const ScriptedSession& host, int selhaneVolani = 0) {
  int drzene = 0;
  const auto& volani = host.Calls();
  for (size_t i = 0; i < volani.size(); ++i) {
    if (static_cast<int>(i) + 1 == selhaneVolani) continue;
    const HostCall& c = volani[i];
    if ((c.method != u"OpenSql" && c.method != u"ExecSql") || c.arguments.empty()) continue;
    const String& sql = c.arguments[0];
    const bool insertSeZamkem = sql.find(u"INSERT ") != String::npos && sql.find(u"BlokovaniEditoru") != String::npos;
    if (sql.find(u"BlokovaniEditoru=55") != String::npos || insertSeZamkem) ++drzene;
    if (sql.find(u"BlokovaniEditoru=NULL") != String::npos || sql.find(u"DELETE ") != String::npos) --drzene;
  }
  return drzene;
}

}  // namespace akce_test
