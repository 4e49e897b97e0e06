// A small, valid definition set of the tests' own: two tables (the second inherits from the
// first), two browses (the second under the first), a folder, one command on a host browse, one
// host attribute, one host trigger, one link, one change script, one procedure and one function,
// and five messages. A test breaks exactly one rule in it and runs the same self-check and
// preparation as the plug-in's own definitions.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "core/plgHlasky.h"
#include "core/plgMain.h"
#include "definitions/plgDefinice.h"
#include "definitions/plgType.h"

inline const TplgTridaAkci kTridaA{.Jmeno = u"TdmA"};
inline const TplgTridaAkci kTridaB{.Jmeno = u"TdmB"};
inline const TplgTridaAkci kTridaC{.Jmeno = u"TdmC"};

inline constexpr const char16_t* kGUIDHlasky = u"{11111111-2222-3333-4444-555555555555}";
inline constexpr const char16_t* kGUIDNovy = u"{8A91D7BF-7B12-4CDC-9922-D73F784691F7}";
inline constexpr const char16_t* kGUIDExtNovy = u"{B0C044EB-6B0A-42EA-8433-3C03C7A535DA}";
inline constexpr const char16_t* kGUIDVazby = u"{80236A7B-77E6-49FC-9A5D-FE874CF5E84C}";

struct MalaSada {
  std::vector<TplgHlaska> hlasky{
      {0, u"", u"", 5000000},
      {1, u"Tabulka A", u"", 5000001},
      {2, u"Sloupec", u"", 5000002},
      {3, u"Přehled A", u"", 5000003, kGUIDHlasky},
      {4, u"Vazba", u"", 5000004},
  };
  std::vector<std::optional<TplgTabulkaDef>> tabulky{
      std::nullopt,
      TplgTabulkaDef{.SelfIdent = TplgTabulka{1},
                     .JmenoSys = u"KTabA",
                     .JmenoTxt = 1,
                     .Atributy = {{.UTyp = plg_utaSystemoveCislo},
                                  {.JmenoSys = u"Nazev", .JmenoVerejneTxt = 2, .Typ = taNVarChar, .Delka = 20}}},
      TplgTabulkaDef{.SelfIdent = TplgTabulka{2},
                     .JmenoSys = u"KTabB",
                     .Predek = TplgTabulka{1},
                     .VyjmuteAttrPredka = u"ID",
                     .Atributy = {{.UTyp = plg_utaSystemoveCislo}}},
  };
  std::vector<TplgVychoziNastaveniBrowse> prehledy{
      {},
      {.SelfIdent = TplgBrowse{1},
       .JmenoTxt = 3,
       .HlavniTabulka = TplgTabulka{1},
       .JmenoView = u"hvw_A",
       .DefiniceView = u"SELECT * FROM KTabA",
       .SELECT = u"ID",
       .DMAkceClass = &kTridaA,
       .Soudek = TplgSoudek{1},
       .GUID_ActionNew = kGUIDNovy},
      {.SelfIdent = TplgBrowse{2},
       .Jmeno = u"*",
       .HlavniTabulka = TplgTabulka{2},
       .JmenoView = u"hvw_B",
       .DefiniceView = u"SELECT * FROM KTabB",
       .SELECT = u"ID",
       .Predek = TplgBrowse{1}},
  };
  std::vector<TplgSoudekDef> soudky{{}, {.SelfIdent = TplgSoudek{1}, .Jmeno = u"Složka"}};
  std::vector<TplgExtAkceDef> extAkce{{}, {.BrowseID = 86, .DMAkceClass = &kTridaB, .GUID_ActionNew = kGUIDExtNovy}};
  std::vector<TplgExterniAtribut> extAtributy{
      {}, {.JmenoTabulky = u"TabX", .JmenoSys = u"_Atr", .JmenoVerejne = u"Atr", .Typ = taInt, .TypExtAtr = eaNormal}};
  std::vector<TplgExterniTrigger> extTriggery{
      {}, {.JmenoTabulky = u"TabX", .TriggerSkript = u"CREATE TRIGGER et_TabX ON TabX FOR INSERT AS RETURN"}};
  std::vector<TplgVztahDef> vazby{{},
                                  {.GUIDVazby = kGUIDVazby,
                                   .TabLStr = u"hvw_A",
                                   .NazevLPTxt = 4,
                                   .NazevLPSys = u"Vazba",
                                   .TypLP = tv11,
                                   .TabPStr = u"TabX",
                                   .Join = u"(TabX.ID=hvw_A.ID)"}};
  std::vector<TplgZmenovySkript> skripty{{}, {.PlatiOd = static_cast<int64_t>(plgVerzePluginu), .Skript = u"SELECT 1"}};
  std::vector<TplgUlozenaProcedura> procedury{{}, {.Text = u"CREATE PROCEDURE dbo.KEP_A AS RETURN"}};
  std::vector<TplgUzivatelskaFunkce> funkce{{}, {.Text = u"CREATE FUNCTION dbo.KEF_A() RETURNS INT AS BEGIN RETURN 1 END"}};
  TplgIdentitaPluginu identita{.PrefixTabulek = u"KTab", .Identifikator = u"", .Verze = plgVerzePluginu};

  TplgTabulkaDef& Tabulka(int index) { return *tabulky.at(static_cast<size_t>(index)); }

  // The set over the current contents; valid until the next change of a table's slot.
  TplgSadaDefinic Sada() {
    ukazatele_.clear();
    for (const auto& t : tabulky) ukazatele_.push_back(t ? &*t : nullptr);
    return {.Tabulky = ukazatele_,
            .Prehledy = prehledy,
            .Soudky = soudky,
            .ExtAkce = extAkce,
            .ExtAtributy = extAtributy,
            .ExtTriggery = extTriggery,
            .Vazby = vazby,
            .ZmenoveSkripty = skripty,
            .Procedury = procedury,
            .Funkce = funkce,
            .Hlasky = hlasky,
            .Identita = identita};
  }

 private:
  std::vector<const TplgTabulkaDef*> ukazatele_;
};

// Texts of the small set: its own message rows by their Czech text (rows beyond them, such as the
// standard columns' captions, from the plug-in's message table), host captions from a map.
class ZdrojTextuSady : public TplgZdrojTextu {
 public:
  explicit ZdrojTextuSady(const MalaSada& sada) : sada_(sada) {}
  String Hlaska(TplgTxt index) const override {
    return index < sada_.hlasky.size() ? String(sada_.hlasky[index].H) : plgHlaska(index);
  }
  String PopisAtributu(StringView sloupec) const override { return Najdi(popisy, sloupec); }
  String KonverzeAtributu(StringView sloupec) const override { return Najdi(konverze, sloupec); }

  std::map<String, String> popisy;
  std::map<String, String> konverze;

 private:
  static String Najdi(const std::map<String, String>& mapa, StringView klic) {
    const auto it = mapa.find(String(klic));
    return it != mapa.end() ? it->second : String();
  }
  const MalaSada& sada_;
};

// Everything the plug-in runs on its definitions at start-up: the self-check, the preparation
// and the first text resolution.
inline void SpustVse(MalaSada& sada) {
  TplgDefinice definice(sada.Sada());
  definice.DoplnTexty(ZdrojTextuSady(sada));
}

// What a broken rule leaves on standard error when no window driver is installed: the message
// box's caption and text.
inline ::testing::Matcher<const std::string&> HlaskaChyby(StringView zprava) {
  return ::testing::HasSubstr("Chyba: " + ToUtf8(zprava));
}
