// The host database the installation tests and the ostrel program's install command run against,
// built from the plug-in's definitions: what SQL Server's catalog answers for the dispensary's
// tables once CREATE TABLE has made them (an empty database during its first installation) or once
// the installation has completed (an installed, up-to-date database).
//
// The same answers are scripted into a ScriptedSession for the tests and written as fixture text
// for ostrel (host/fixtures, host/OstrelPrazdnaDatabaze.cpp), so both serve one database state.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/plgMain.h"
#include "definitions/plgDefinice.h"
#include "host/ScriptedSession.h"
#include "installer/plgDDL.h"
#include "installer/plgKatalog.h"
#include "installer/plgTx.h"

namespace katalog_instalace {

inline constexpr const char16_t* kDatabaze = u"Ostrel";

// The plug-in's definitions as an installation sees them: checked, prepared, with their texts and
// the constraints the DDL generation adds.
inline TplgDefinice& Pripravene() {
  KontrolaDefinic();
  PripravDefinice();
  DoplnTexty();
  DoplnOmezeni(plgDefinice());
  return plgDefinice();
}

struct Odpoved {
  bool obsahuje = false;  // matched by a part of the query text, else by the whole text
  String sql;
  QueryResult vysledek;
};

// A text as syscomments keeps it: rows of 4000 characters, each read as two halves ending in "|".
inline std::vector<std::pair<String, String>> Kusy(StringView text) {
  std::vector<std::pair<String, String>> kusy;
  size_t od = 0;
  do {
    const StringView radek = text.substr(od, 4000);
    kusy.push_back({String(radek.substr(0, 2000)) + u"|",
                    String(radek.substr(std::min<size_t>(2000, radek.size()))) + u"|"});
    od += 4000;
  } while (od < text.size());
  return kusy;
}

// The server's own spelling of the dispensary's default and check expressions.
inline String TextServeru(StringView vyraz) {
  static const std::map<String, String> kTexty = {
      {u"0", u"((0))"},           {u"1.0", u"((1.0))"},           {u"''", u"('')"},
      {u"GETDATE()", u"(getdate())"}, {u"SUSER_SNAME()", u"(suser_sname())"},
      {u"len(rada)>0", u"(len([rada])>(0))"}, {u"LEN(Nazev)>0", u"(len([Nazev])>(0))"}};
  const auto it = kTexty.find(String(vyraz));
  if (it == kTexty.end()) ADD_FAILURE() << "no catalog text for " << ToUtf8(vyraz);
  return it != kTexty.end() ? it->second : String(vyraz);
}

// The catalog of the plug-in's tables in the current database.
class Katalog {
 public:
  explicit Katalog(const TplgDefinice& definice)
      : schema_(plgDefiniceSchematu(definice)), tabulky_(plgTabulkyDatabaze(schema_, kDatabaze, kDatabaze)) {}

  // Everything the server answers; `nainstalovana`: the whole installation has run, else only the
  // tables have been created.
  std::vector<Odpoved> Odpovedi(bool nainstalovana) const {
    const String verze = nainstalovana ? u"020020250301" : u"000000000000";
    std::vector<Odpoved> o;
    o.push_back({false, u"SELECT DB_NAME()", {{u""}, {{kDatabaze}}}});
    o.push_back({false, u"SELECT Legislativa FROM TabHGlob", {{u"Legislativa"}, {{1}}}});
    o.push_back({true, u"IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=",
                 {{u"VerzePluginu", u"ZmenyOK"}, {{verze, nainstalovana ? 1 : 0}}}});
    QueryResult existujici{{u"name"}, {}};
    if (nainstalovana)
      for (const TplgTabulkaDef* t : tabulky_.Tabulky) existujici.rows.push_back({t->JmenoSys});
    o.push_back({false, plgDotazExistujiciTabulky(tabulky_.Where), existujici});
    o.push_back({false, plgDotazSloupcu(tabulky_.Where, false), Sloupce(false)});
    o.push_back({false, plgDotazSloupcu(tabulky_.Where, true), Sloupce(true)});
    o.push_back({false, plgDotazKlicu(tabulky_.Where), Klice()});
    o.push_back({false, plgDotazDefaultuAChecku(tabulky_.Where), DefaultyAChecky()});
    o.push_back({false, plgDotazCizichKlicu(tabulky_.Where), nainstalovana ? CiziKlice() : Prazdny(20)});
    o.push_back({false, plgDotazTriggeru(tabulky_.Where, false), nainstalovana ? Triggery() : Prazdny(4)});
    o.push_back({false, plgDotazIndexu(schema_.PrefixTabulek), nainstalovana ? Indexy() : Prazdny(11)});
    o.push_back({false, DotazProcedur(), nainstalovana ? Procedury() : Prazdny(3)});
    return o;
  }

  // The answers one by one: stored or computed columns, keys, defaults and checks, foreign keys,
  // triggers, indexes, procedures.
  static QueryResult Prazdny(size_t sloupcu) { return {std::vector<String>(sloupcu, u"c"), {}}; }

  QueryResult Sloupce(bool pocitane) const {
    QueryResult r{{u"t", u"c", u"typ", u"id", u"null", u"prec", u"xprec", u"scale"}, {}};
    if (pocitane) r.columns.insert(r.columns.end(), {u"k1", u"k2"});
    for (const TplgTabulkaDef* t : tabulky_.Tabulky)
      for (const TplgAtributTabulky& a : t->Atributy) {
        if (a.DalsiVlastnosti.Obsahuje(daMimoTabulku) || a.Pocitany.empty() == pocitane) continue;
        const TplgDefTypu& typ = GplgDefTypu[a.Typ];
        const bool delka = plgTypMaDelku(a.Typ) && a.Typ != taTime;
        const int prec = delka ? a.Delka : (typ.P > 0 ? typ.P : 10);
        std::vector<Variant> radek = {t->JmenoSys, a.JmenoSys,         LowerCase(typ.T), typ.X == ptaIdentity ? 1 : 0,
                                      a.NULL_ == nNULL ? 1 : 0, prec, int{typ.P},       int{typ.S}};
        if (pocitane) {
          const auto kus = Kusy(a.Pocitany).at(0);
          radek.push_back(kus.first);
          radek.push_back(kus.second);
        }
        r.rows.push_back(std::move(radek));
      }
    return r;
  }
  QueryResult Klice() const {
    QueryResult r{{u"name", u"owner"}, {}};
    for (const auto& [t, c] : Omezeni({coPrimaryKey, coUnique})) r.rows.push_back({c->JmenoSys, t->JmenoSys});
    return r;
  }
  QueryResult DefaultyAChecky() const {
    QueryResult r{{u"name", u"text", u"disabled", u"owner"}, {}};
    for (const auto& [t, c] : Omezeni({coDefault, coCheck}))
      r.rows.push_back({c->JmenoSys, TextServeru(c->Vyraz), 0, t->JmenoSys});
    return r;
  }
  QueryResult CiziKlice() const {
    QueryResult r = Prazdny(20);
    for (const auto& [t, c] : Omezeni({coForeignKey})) {
      std::vector<Variant> radek = {0, c->JmenoSys, c->CiziTabulka};
      for (const String& s : plgRozdelCarkami(c->CiziAtributy)) radek.push_back(s);
      while (radek.size() < 19) radek.push_back(Variant::Null());
      radek.push_back(t->JmenoSys);
      r.rows.push_back(std::move(radek));
    }
    return r;
  }
  QueryResult Triggery() const {
    QueryResult r = Prazdny(4);
    int id = 100;
    for (const TplgTabulkaDef* t : tabulky_.Tabulky) {
      if (t->DefiniceTriggeru.empty()) continue;
      ++id;
      for (const auto& kus : Kusy(t->DefiniceTriggeru)) r.rows.push_back({id, 0, kus.first, kus.second});
    }
    return r;
  }
  QueryResult Indexy() const {
    QueryResult r = Prazdny(11);
    for (const auto& [t, c] : Omezeni({coIndex, coIndexClustered})) {
      std::vector<Variant> radek = {c->JmenoSys, t->JmenoSys, c->Typ == coIndexClustered ? 1 : 0};
      for (const String& s : plgRozdelCarkami(c->Atributy)) radek.push_back(s);
      while (radek.size() < 11) radek.push_back(Variant::Null());
      r.rows.push_back(std::move(radek));
    }
    return r;
  }
  String DotazProcedur() const {
    String jmena;
    for (const TplgUlozenaProcedura* p : schema_.Procedury)
      jmena += (jmena.empty() ? u"" : u",") + plgNStr(Copy(JmenoProcedury(p->Text).Jmeno, 4));
    return plgDotazProcedur(jmena, false);
  }
  QueryResult Procedury() const {
    std::vector<String> texty;
    for (const TplgUlozenaProcedura* p : schema_.Procedury) texty.push_back(p->Text);
    return Procedury(texty);
  }
  // The procedures as the server stores what the plug-in sent.
  static QueryResult Procedury(const std::vector<String>& texty) {
    QueryResult r = Prazdny(3);
    int id = 200;
    for (const String& text : texty) {
      ++id;
      for (const auto& kus : Kusy(text)) r.rows.push_back({id, kus.first, kus.second});
    }
    return r;
  }

 private:
  std::vector<std::pair<const TplgTabulkaDef*, const TplgConstraintTabulky*>> Omezeni(
      std::initializer_list<TplgConstraint> druhy) const {
    std::vector<std::pair<const TplgTabulkaDef*, const TplgConstraintTabulky*>> v;
    for (const TplgTabulkaDef* t : tabulky_.Tabulky)
      for (const TplgConstraintTabulky& c : t->Constraints)
        if (std::find(druhy.begin(), druhy.end(), c.Typ) != druhy.end()) v.push_back({t, &c});
    return v;
  }

  TplgDefiniceSchematu schema_;
  TplgTabulkyDatabaze tabulky_;
};

inline void Pouzij(ScriptedSession& session, const std::vector<Odpoved>& odpovedi) {
  for (const Odpoved& o : odpovedi)
    (o.obsahuje ? session.OnQueryContaining(o.sql) : session.OnQuery(o.sql)).Returns(o.vysledek);
}

// --- Fixture text ---------------------------------------------------------------------------------

inline std::string Escapovany(StringView text) {
  std::string vysledek;
  for (const char c : ToUtf8(text)) {
    switch (c) {
      case '\r': vysledek += "\\r"; break;
      case '\n': vysledek += "\\n"; break;
      case '\t': vysledek += "\\t"; break;
      case '\\': vysledek += "\\\\"; break;
      default: vysledek += c;
    }
  }
  return vysledek;
}

inline std::string Hodnota(const Variant& v) {
  if (v.IsNull()) return "NULL";
  if (v.Type() == VT_BSTR) {
    std::string text;
    for (const char c : Escapovany(v.ToString())) text += c == '\'' ? std::string("''") : std::string(1, c);
    return "'" + text + "'";
  }
  return std::to_string(v.ToInt64());
}

inline std::string JakoFixture(const std::vector<Odpoved>& odpovedi, const std::string& popis) {
  std::string text = popis;
  for (const Odpoved& o : odpovedi) {
    text += "\nquery " + std::string(o.obsahuje ? "containing " : "exact ") + Escapovany(o.sql) + "\n  columns";
    for (size_t i = 0; i < o.vysledek.columns.size(); ++i)
      text += (i ? " | " : " ") + (o.vysledek.columns[i].empty() ? std::string("''") : ToUtf8(o.vysledek.columns[i]));
    text += "\n";
    for (const auto& radek : o.vysledek.rows) {
      text += "  row";
      for (size_t i = 0; i < radek.size(); ++i) text += (i ? " | " : " ") + Hodnota(radek[i]);
      text += "\n";
    }
    text += "end\n";
  }
  return text;
}

}  // namespace katalog_instalace
