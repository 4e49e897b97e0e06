// The yardstick of the schema benchmark: the least work any comparison of its inputs must do,
// so that the engine (Tx) can be measured against it side by side.
//
// What it does: every catalog row and every definition is read once; names are paired without
// regard to case through hash indexes of the catalog lists (each catalog name hashed once with
// the engine's plgHashJmena, each definition looked up once, found names checked with the
// engine's plgStejnaJmena); a table's catalog columns are found among its attributes in order
// first; columns are compared by their fields (type name, identity, length, precision and
// scale, nullability); defaults and checks by the engine's expression comparisons; one record per
// statement the engine would run, and, when asked for, that statement's text built by plain
// concatenation into a string of its own.
//
// What it does not do: no tree of changes, no descriptions, no order of the script (records come
// in the order they are found), no sorting of either list, no wrapping for another database, no
// look-ahead (with unique names a hash join pairs exactly what the engine's sorted walk pairs).
// It relies on what the benchmark's inputs guarantee: every table applies to the database, names
// are unique within each kind, a table's catalog columns come together and none is computed, no
// column lives outside its table, and no column is added (so no default arrives with a new
// column). Triggers, procedures and functions are not compared (the benchmark has none).
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/plgMain.h"
#include "installer/plgDDL.h"
#include "installer/plgPorovnejSeznamy.h"
#include "installer/plgTx.h"
#include "rtl/String.h"

namespace minimalni {

enum class Druh : uint8_t {
  PrebytecnySloupec,
  ZmenaTypu,
  ChybejiciSloupec,
  ChybejiciOmezeni,
  PrebytecneOmezeni,
  ZmeneneOmezeni,
  ZapnutiOmezeni,
  ChybejiciIndex,
  PrejmenovanyIndex,
  ZmenenyIndex,
};

struct Zmena {
  Druh Typ;
  StringView Tabulka;
  StringView Jmeno;
  String Sql;  // empty unless texts were asked for
};

inline String Spoj(std::initializer_list<StringView> casti) {
  size_t delka = 0;
  for (const StringView c : casti) delka += c.size();
  String s;
  s.reserve(delka);
  for (const StringView c : casti) s.append(c);
  return s;
}

// A generated constraint name read back as views: the table and the columns (still joined by
// "__"), as the engine reads them.
struct JmenoOmezeni {
  StringView Tabulka;
  StringView Sloupce;
};
inline JmenoOmezeni CtiJmeno(StringView jmeno) {
  if (jmeno.size() <= 4) return {};
  const StringView zbytek = jmeno.substr(4);
  const size_t konec = zbytek.find(u"__");
  if (konec == StringView::npos) return {zbytek, {}};
  return {zbytek.substr(0, konec), zbytek.substr(konec + 2)};
}
inline String Carkami(StringView sloupce) { return StringReplace(sloupce, u"__", u",", ReplaceFlags::All); }

// Catalog entries by name: positions linked per name in catalog order, and a mark for each entry
// a definition has matched.
class Rejstrik {
 public:
  template <class T, class F>
  void Postav(const std::vector<T>& seznam, F jmeno) {
    jmena_.clear();
    prvni_.clear();
    dalsi_.assign(seznam.size(), -1);
    posledni_.clear();
    pouzity_.assign(seznam.size(), false);
    rejstrik_ = TplgRejstrikPozic();
    for (size_t i = 0; i < seznam.size(); ++i) {
      const StringView j = jmeno(seznam[i]);
      const int32_t nova = static_cast<int32_t>(jmena_.size());
      const int32_t s = rejstrik_.NajdiNeboVloz(
          plgHashJmena(j), nova, [&](int32_t k) { return plgStejnaJmena(jmena_[static_cast<size_t>(k)], j); });
      if (s == nova) {
        jmena_.push_back(j);
        prvni_.push_back(static_cast<int32_t>(i));
        posledni_.push_back(static_cast<int32_t>(i));
      } else {
        dalsi_[static_cast<size_t>(posledni_[static_cast<size_t>(s)])] = static_cast<int32_t>(i);
        posledni_[static_cast<size_t>(s)] = static_cast<int32_t>(i);
      }
    }
  }
  // The first entry of the name; -1 when none.
  int32_t Prvni(StringView jmeno) const {
    const int32_t s = rejstrik_.Najdi(plgHashJmena(jmeno),
                                      [&](int32_t k) { return plgStejnaJmena(jmena_[static_cast<size_t>(k)], jmeno); });
    return s < 0 ? -1 : prvni_[static_cast<size_t>(s)];
  }
  int32_t Dalsi(int32_t i) const { return dalsi_[static_cast<size_t>(i)]; }
  bool Pouzity(size_t i) const { return pouzity_[i]; }
  void Pouzij(size_t i) { pouzity_[i] = true; }

 private:
  TplgRejstrikPozic rejstrik_;
  std::vector<StringView> jmena_;
  std::vector<int32_t> prvni_, posledni_, dalsi_;
  std::vector<bool> pouzity_;
};

class Porovnani {
 public:
  Porovnani(const TplgDefiniceSchematu& definice, int32_t verzeServeru, bool texty)
      : definice_(definice), verze_(verzeServeru), texty_(texty) {}

  std::vector<Zmena> Porovnej(const std::vector<TplgKatalogSloupec>& sloupce, const TplgKatalogKlicu& klice,
                              const TplgKatalogCizichKlicu& cizi, const TplgKatalogOmezeni& omezeni,
                              const TplgKatalogIndexu& indexy) {
    zmeny_.clear();
    Sloupce(sloupce);
    const auto jmeno = [](const auto& p) -> StringView { return p.Jmeno; };
    klice_.Postav(klice, jmeno);
    cizi_.Postav(cizi, jmeno);
    omezeni_.Postav(omezeni, jmeno);
    indexy_.Postav(indexy, jmeno);
    for (const TplgTabulkaDef* t : definice_.Tabulky)
      for (const TplgConstraintTabulky& c : t->Constraints) Omezeni(*t, c, klice, cizi, omezeni, indexy);
    for (size_t i = 0; i < klice.size(); ++i)
      if (!klice_.Pouzity(i)) Prebytecne(klice[i].Objekt, klice[i].Jmeno);
    for (size_t i = 0; i < cizi.size(); ++i)
      if (!cizi_.Pouzity(i)) Prebytecne(cizi[i].Objekt.GetVlastniTabulka(), cizi[i].Jmeno);
    for (size_t i = 0; i < omezeni.size(); ++i)
      if (!omezeni_.Pouzity(i)) Prebytecne(omezeni[i].Objekt.GetVlastniTabulka(), omezeni[i].Jmeno);
    return std::move(zmeny_);
  }

 private:
  // `sql` builds the statement's text; it is called only when texts are asked for.
  template <class F>
  void Zaznam(Druh druh, StringView tabulka, StringView jmeno, F sql) {
    zmeny_.push_back({druh, tabulka, jmeno, texty_ ? String(sql()) : String()});
  }

  // --- Columns: runs of one table, looked up by name; attributes tried in order first.
  void Sloupce(const std::vector<TplgKatalogSloupec>& sloupce) {
    TplgRejstrikPozic tabulky;
    const auto& defs = definice_.Tabulky;
    for (size_t i = 0; i < defs.size(); ++i)
      tabulky.NajdiNeboVloz(plgHashJmena(defs[i]->JmenoSys), static_cast<int32_t>(i), [&](int32_t k) {
        return plgStejnaJmena(defs[static_cast<size_t>(k)]->JmenoSys, defs[i]->JmenoSys);
      });
    std::vector<bool> nalezeny;
    for (size_t r = 0; r < sloupce.size();) {
      const StringView jmeno = sloupce[r].Tabulka;
      size_t po = r + 1;
      while (po < sloupce.size() && plgStejnaJmena(sloupce[po].Tabulka, jmeno)) ++po;
      const int32_t t = tabulky.Najdi(plgHashJmena(jmeno), [&](int32_t k) {
        return plgStejnaJmena(defs[static_cast<size_t>(k)]->JmenoSys, jmeno);
      });
      if (t >= 0) SloupceTabulky(*defs[static_cast<size_t>(t)], sloupce, r, po, nalezeny);
      r = po;
    }
  }

  void SloupceTabulky(const TplgTabulkaDef& t, const std::vector<TplgKatalogSloupec>& sloupce, size_t od, size_t po,
                      std::vector<bool>& nalezeny) {
    const auto& atributy = t.Atributy;
    nalezeny.assign(atributy.size(), false);
    size_t dalsi = 0;
    for (size_t r = od; r < po; ++r) {
      const TplgKatalogSloupec& s = sloupce[r];
      size_t a = dalsi;
      if (a >= atributy.size() || !plgStejnaJmena(atributy[a].JmenoSys, s.Sloupec))
        for (a = 0; a < atributy.size() && !plgStejnaJmena(atributy[a].JmenoSys, s.Sloupec); ++a) {
        }
      if (a >= atributy.size()) {
        Zaznam(Druh::PrebytecnySloupec, t.JmenoSys, s.Sloupec, [&] {
          return Spoj({u"ALTER TABLE ", t.JmenoSys, u" DROP COLUMN ", plgJmenoSQL(s.Sloupec)});
        });
        continue;
      }
      nalezeny[a] = true;
      dalsi = a + 1;
      if (!StejnyTyp(s, atributy[a]))
        Zaznam(Druh::ZmenaTypu, t.JmenoSys, atributy[a].JmenoSys, [&] {
          return Spoj({u"ALTER TABLE ", t.JmenoSys, u" ALTER COLUMN ", atributy[a].JmenoSys, u" ",
                       TextTypuAtributu(atributy[a])});
        });
    }
    for (size_t a = 0; a < atributy.size(); ++a)
      if (!nalezeny[a])
        Zaznam(Druh::ChybejiciSloupec, t.JmenoSys, atributy[a].JmenoSys,
               [&] { return SkriptPridejSloupec(t.JmenoSys, atributy[a], nullptr); });
  }

  static bool StejnyTyp(const TplgKatalogSloupec& s, const TplgAtributTabulky& a) {
    const TplgDefTypu& typ = GplgDefTypu[a.Typ];
    if (!SameText(s.Typ, typ.T) || s.Nullable != (a.NULL_ == nNULL)) return false;
    const StringView t = typ.T;
    if (t.find(u"CHAR") != StringView::npos || t.find(u"BINARY") != StringView::npos) return s.Delka == a.Delka;
    if (t == u"NUMERIC" && (s.Presnost != typ.P || s.Meritko != typ.S)) return false;
    return s.Identita == (typ.X == ptaIdentity);
  }

  // --- Constraints and indexes of one table against the catalog.
  void Omezeni(const TplgTabulkaDef& t, const TplgConstraintTabulky& c, const TplgKatalogKlicu& klice,
               const TplgKatalogCizichKlicu& cizi, const TplgKatalogOmezeni& omezeni, const TplgKatalogIndexu& indexy) {
    const StringView tabulka = t.JmenoSys;
    const StringView jmeno = c.JmenoSys;
    switch (c.Typ) {
      case coPrimaryKey:
      case coUnique: {
        const int32_t k = klice_.Prvni(jmeno);
        if (k >= 0 && plgStejnaJmena(klice[static_cast<size_t>(k)].Objekt, tabulka))
          return klice_.Pouzij(static_cast<size_t>(k));
        const JmenoOmezeni j = CtiJmeno(jmeno);
        Zaznam(Druh::ChybejiciOmezeni, tabulka, jmeno, [&] {
          return Spoj({u"ALTER TABLE ", j.Tabulka, u" ADD CONSTRAINT ", jmeno,
                       c.Typ == coPrimaryKey ? u" PRIMARY KEY (" : u" UNIQUE (", Carkami(j.Sloupce), u")"});
        });
        return;
      }
      case coForeignKey: {
        const int32_t k = cizi_.Prvni(jmeno);
        if (k >= 0) {
          const TPomConstraintFKObject& o = cizi[static_cast<size_t>(k)].Objekt;
          if (plgStejnaJmena(CtiJmeno(cizi[static_cast<size_t>(k)].Jmeno).Tabulka, o.GetVlastniTabulka()) &&
              plgStejnaJmena(c.CiziTabulka, o.GetTabulka()) && StejneSloupce(c.CiziAtributy, o.GetAtributy())) {
            cizi_.Pouzij(static_cast<size_t>(k));
            if (o.GetBlokovano() == 1)
              Zaznam(Druh::ZapnutiOmezeni, tabulka, jmeno, [&] {
                return Spoj({u"ALTER TABLE ", tabulka, u" WITH CHECK CHECK CONSTRAINT ", jmeno});
              });
            return;
          }
        }
        const JmenoOmezeni j = CtiJmeno(jmeno);
        Zaznam(Druh::ChybejiciOmezeni, tabulka, jmeno, [&] {
          return Spoj({u"ALTER TABLE ", j.Tabulka, u" ADD CONSTRAINT ", jmeno, u" FOREIGN KEY (", Carkami(j.Sloupce),
                       u") REFERENCES ", c.CiziTabulka, u" (", c.CiziAtributy, u")"});
        });
        return;
      }
      case coDefault:
      case coCheck: {
        const int32_t k = omezeni_.Prvni(jmeno);
        const JmenoOmezeni j = CtiJmeno(jmeno);
        const bool df = c.Typ == coDefault;
        if (k >= 0 && plgStejnaJmena(omezeni[static_cast<size_t>(k)].Objekt.GetVlastniTabulka(), tabulka)) {
          omezeni_.Pouzij(static_cast<size_t>(k));
          const TPomConstraintObject& o = omezeni[static_cast<size_t>(k)].Objekt;
          const StringView katalog = o.GetVyraz();
          const bool stejne =
              df ? plgShodneVyrazy(katalog.size() >= 2 ? katalog.substr(1, katalog.size() - 2) : StringView(), c.Vyraz,
                                   verze_)
                 : plgShodnyCheck(katalog, c.Vyraz, Carkami(j.Sloupce), verze_);
          if (!stejne) {
            const String sloupce = Carkami(j.Sloupce);
            Zaznam(Druh::ZmeneneOmezeni, tabulka, jmeno, [&] {
              return Spoj({u"ALTER TABLE ", tabulka, u" DROP CONSTRAINT ", jmeno, u" \rALTER TABLE ", tabulka,
                           u" ADD CONSTRAINT ", jmeno, df ? u" DEFAULT " : u" CHECK (", c.Vyraz, df ? u" FOR " : u")",
                           df ? StringView(sloupce) : u""});
            });
            Zaznam(Druh::ZmeneneOmezeni, tabulka, jmeno, [&] {
              return Spoj({u"/* ALTER TABLE ", tabulka, u" ADD CONSTRAINT ", jmeno, df ? u" DEFAULT " : u" CHECK (",
                           plgTextKomentare(katalog), df ? u" FOR " : u")", df ? StringView(sloupce) : u"", u" */"});
            });
          } else if (!df && o.GetBlokovano() == 1) {
            Zaznam(Druh::ZapnutiOmezeni, tabulka, jmeno, [&] {
              return Spoj({u"ALTER TABLE ", tabulka, u" WITH CHECK CHECK CONSTRAINT ", jmeno});
            });
          }
          return;
        }
        Zaznam(Druh::ChybejiciOmezeni, tabulka, jmeno, [&] {
          return Spoj({u"ALTER TABLE ", tabulka, u" ADD CONSTRAINT ", jmeno, df ? u" DEFAULT " : u" CHECK (", c.Vyraz,
                       df ? u" FOR " : u")", df ? Carkami(j.Sloupce) : String()});
        });
        return;
      }
      case coIndex:
      case coIndexClustered:
        Index(tabulka, c, indexy);
        return;
      default:
        return;
    }
  }

  void Index(StringView tabulka, const TplgConstraintTabulky& c, const TplgKatalogIndexu& indexy) {
    const bool clustered = c.Typ == coIndexClustered;
    const StringView jmeno = c.JmenoSys;
    String normalizovane;
    StringView sloupce = c.Atributy;
    if (sloupce.find(u' ') != StringView::npos) {
      for (const String& s : plgRozdelCarkami(sloupce)) normalizovane += (normalizovane.empty() ? u"" : u",") + s;
      sloupce = normalizovane;
    }
    int32_t k = indexy_.Prvni(tabulka);
    while (k >= 0 && (indexy_.Pouzity(static_cast<size_t>(k)) ||
                      !plgStejnaJmena(indexy[static_cast<size_t>(k)].Objekt.Atributy, sloupce)))
      k = indexy_.Dalsi(k);
    const StringView druh = clustered ? u"CLUSTERED" : u"NONCLUSTERED";
    if (k < 0) {
      Zaznam(Druh::ChybejiciIndex, tabulka, jmeno, [&] {
        return Spoj({u" CREATE ", druh, u" INDEX ", jmeno, u" ON ", tabulka, u" (", sloupce, u")"});
      });
      return;
    }
    indexy_.Pouzij(static_cast<size_t>(k));
    const TIndexKontrola& index = indexy[static_cast<size_t>(k)].Objekt;
    if (!plgStejnaJmena(index.Jmeno, jmeno))
      Zaznam(Druh::PrejmenovanyIndex, tabulka, jmeno, [&] {
        return Spoj(
            {u"EXEC sp_rename ", plgNStr(Spoj({tabulka, u".", index.Jmeno})), u", ", plgNStr(jmeno), u", 'INDEX' "});
      });
    if (index.Clustered != clustered)
      Zaznam(Druh::ZmenenyIndex, tabulka, jmeno, [&] {
        return Spoj({u"DROP INDEX ", tabulka, u".", jmeno, u" CREATE ", druh, u" INDEX ", jmeno, u" ON ", tabulka,
                     u" (", sloupce, u")"});
      });
  }

  // The same columns, in the given order or else after sorting (the engine's rule).
  static bool StejneSloupce(StringView a, StringView b) {
    if (plgStejnaJmena(a, b)) return true;
    std::vector<String> sa = plgRozdelCarkami(UpperCase(a));
    std::vector<String> sb = plgRozdelCarkami(UpperCase(b));
    std::sort(sa.begin(), sa.end());
    std::sort(sb.begin(), sb.end());
    return sa == sb;
  }

  void Prebytecne(StringView tabulka, StringView jmeno) {
    if (tabulka.empty()) {
      Zaznam(Druh::PrebytecneOmezeni, plgNeznamaTabulka, jmeno, [] { return String(); });
      return;
    }
    Zaznam(Druh::PrebytecneOmezeni, tabulka, jmeno, [&] {
      return Spoj({u"ALTER TABLE ", plgJmenoSQL(tabulka), u" DROP CONSTRAINT ", plgJmenoSQL(jmeno)});
    });
  }

  const TplgDefiniceSchematu& definice_;
  int32_t verze_;
  bool texty_;
  std::vector<Zmena> zmeny_;
  Rejstrik klice_, cizi_, omezeni_, indexy_;
};

}  // namespace minimalni
