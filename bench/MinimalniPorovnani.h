// The yardstick of the schema benchmark: the least work a comparison of its inputs must do, so
// that the engine (Tx) can be measured against it side by side.
//
// What it does: every catalog row and every definition is read once. Where both sides arrive
// ordered by name (the tables against the catalog's column rows, foreign keys, defaults and
// checks, indexes by table) they are paired by one merge; whether they do is checked in passing
// (one name comparison per entry), and a side that does not is paired by a hash join instead, as
// the keys are (primary and unique keys alternate in both lists): the catalog names hashed once
// with the engine's plgHashJmena, each definition looked up once, a found name checked with the
// engine's plgStejnaJmena. A table's catalog columns are found among its attributes in order
// first. Columns compare by their fields (type name, identity, length, precision and scale,
// nullability), with what each type's text shows worked out once per type, not per column;
// defaults and checks by the engine's expression comparisons. One record per statement the
// engine would run; a record holds views only (kind, table, name, statement), and the statement
// text, when asked for, is written once into a pool of blocks that never move. Column lists read
// from a name are views of it (joined by "," into one reused buffer only when there are several),
// names go into statements through plgJmenoSQL without a copy, and every list whose size is
// known is reserved.
//
// What it does not do: no tree of changes, no descriptions, no order of the script (records come
// in the order they are found), no sorting of either list, no wrapping for another database, no
// look-ahead (with unique names a merge or a hash join pairs exactly what the engine's sorted walk
// pairs). It relies on what the benchmark's inputs guarantee: every table applies to the
// database, names are unique within each kind and a table's column names within the table, a
// table's catalog columns come together and none is computed, no column lives outside its table,
// and no column is added (so no default arrives with a new column). Triggers, procedures and
// functions are not compared (the benchmark has none).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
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
inline constexpr size_t kDruhu = static_cast<size_t>(Druh::ZmenenyIndex) + 1;

// One statement the engine would run. Views into the inputs and into the comparison's pool:
// valid as long as both.
struct Zmena {
  Druh Typ;
  StringView Tabulka;
  StringView Jmeno;
  StringView Sql;  // empty unless texts were asked for
};

// Statement texts written into blocks that never move, so a record keeps a view.
class Zasobnik {
 public:
  StringView Spoj(std::initializer_list<StringView> casti) {
    size_t delka = 0;
    for (const StringView c : casti) delka += c.size();
    if (delka == 0) return {};
    char16_t* const zacatek = Misto(delka);
    char16_t* kam = zacatek;
    for (const StringView c : casti) kam = std::copy(c.begin(), c.end(), kam);
    return {zacatek, delka};
  }

 private:
  static constexpr size_t kBlok = size_t{1} << 16;
  char16_t* Misto(size_t delka) {
    if (delka > kBlok / 4) return bloky_.emplace_back(std::make_unique_for_overwrite<char16_t[]>(delka)).get();
    if (volno_ < delka) {
      volny_ = bloky_.emplace_back(std::make_unique_for_overwrite<char16_t[]>(kBlok)).get();
      volno_ = kBlok;
    }
    char16_t* kam = volny_;
    volny_ += delka;
    volno_ -= delka;
    return kam;
  }
  std::vector<std::unique_ptr<char16_t[]>> bloky_;
  char16_t* volny_ = nullptr;
  size_t volno_ = 0;
};

// A generated constraint name read back as views: the table and the columns (still joined by
// "__"), as the engine reads them.
struct JmenoOmezeni {
  StringView Tabulka;
  StringView Sloupce;
};
inline JmenoOmezeni CtiJmeno(StringView jmeno) {
  if (jmeno.size() <= 4) return {};
  const StringView zbytek = jmeno.substr(4);
  const size_t konec = zbytek.find(plgOddelovacJmena);
  if (konec == StringView::npos) return {zbytek, {}};
  return {zbytek.substr(0, konec), zbytek.substr(konec + plgOddelovacJmena.size())};
}

// What a type's comparable text shows of a column (see SlozTypSloupce), worked out once per type.
struct FaktyTypu {
  enum class Tvar : uint8_t { Delka, Numeric, Jiny };
  StringView Jmeno;
  Tvar Ukazuje = Tvar::Jiny;
  int P = 0;
  int S = 0;
  bool Identita = false;
};
inline const std::array<FaktyTypu, taPosledni + 1>& Typy() {
  static const auto typy = [] {
    std::array<FaktyTypu, taPosledni + 1> t{};
    for (size_t i = 0; i < t.size(); ++i) {
      const TplgDefTypu& d = GplgDefTypu[i];
      const StringView jmeno = d.T;
      t[i] = {.Jmeno = jmeno,
              .Ukazuje = jmeno.find(u"CHAR") != StringView::npos || jmeno.find(u"BINARY") != StringView::npos
                             ? FaktyTypu::Tvar::Delka
                         : jmeno == u"NUMERIC" ? FaktyTypu::Tvar::Numeric
                                               : FaktyTypu::Tvar::Jiny,
              .P = d.P,
              .S = d.S,
              .Identita = d.X == ptaIdentity};
    }
    return t;
  }();
  return typy;
}

// Strictly ascending by name (CompareText): such a list can be merged, and holds each name once.
template <class T, class F>
bool Vzestupne(const std::vector<T>& seznam, F jmeno) {
  for (size_t i = 1; i < seznam.size(); ++i)
    if (plgPorovnejJmena(jmeno(seznam[i - 1]), jmeno(seznam[i])) >= 0) return false;
  return true;
}

// Catalog entries by name for a hash join: positions linked per name in catalog order.
class Rejstrik {
 public:
  template <class T, class F>
  void Postav(const std::vector<T>& seznam, F jmeno) {
    jmena_.clear();
    prvni_.clear();
    posledni_.clear();
    jmena_.reserve(seznam.size());
    prvni_.reserve(seznam.size());
    posledni_.reserve(seznam.size());
    dalsi_.assign(seznam.size(), -1);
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

 private:
  TplgRejstrikPozic rejstrik_;
  std::vector<StringView> jmena_;
  std::vector<int32_t> prvni_, posledni_, dalsi_;
};

class Porovnani {
 public:
  Porovnani(const TplgDefiniceSchematu& definice, int32_t verzeServeru, bool texty)
      : definice_(definice), verze_(verzeServeru), texty_(texty) {}
  Porovnani(const Porovnani&) = delete;
  Porovnani& operator=(const Porovnani&) = delete;

  // The records, valid as long as this object and the inputs.
  const std::vector<Zmena>& Porovnej(const std::vector<TplgKatalogSloupec>& sloupce, const TplgKatalogKlicu& klice,
                                     const TplgKatalogCizichKlicu& cizi, const TplgKatalogOmezeni& omezeni,
                                     const TplgKatalogIndexu& indexy) {
    zmeny_.clear();
    zmeny_.reserve(klice.size() + cizi.size() + omezeni.size() + indexy.size() + 5 * definice_.Tabulky.size());
    Sloupce(sloupce);
    Omezeni(klice, cizi, omezeni, indexy);
    return zmeny_;
  }

 private:
  // `sql` gives the statement's pieces; it is called only when texts are asked for.
  template <class F>
  void Zaznam(Druh druh, StringView tabulka, StringView jmeno, F sql) {
    zmeny_.push_back({druh, tabulka, jmeno, texty_ ? sql() : StringView()});
  }

  // The columns of a generated name joined by ",": a view of the name for one column.
  StringView Carkami(StringView sloupce) {
    if (sloupce.find(plgOddelovacJmena) == StringView::npos) return sloupce;
    carky_ = StringReplace(sloupce, plgOddelovacJmena, u",", ReplaceFlags::All);
    return carky_;
  }

  // --- Columns: the catalog's runs of one table against the tables, merged when both come
  // ordered by name.
  void Sloupce(const std::vector<TplgKatalogSloupec>& sloupce) {
    struct Beh {
      size_t Od, Po;
    };
    std::vector<Beh> behy;
    behy.reserve(definice_.Tabulky.size());
    bool serazene = true;
    for (size_t r = 0; r < sloupce.size();) {
      const StringView jmeno = sloupce[r].Tabulka;
      size_t po = r + 1;
      while (po < sloupce.size() && plgStejnaJmena(sloupce[po].Tabulka, jmeno)) ++po;
      if (serazene && !behy.empty()) serazene = plgPorovnejJmena(sloupce[behy.back().Od].Tabulka, jmeno) < 0;
      behy.push_back({r, po});
      r = po;
    }
    const auto& defs = definice_.Tabulky;
    const auto jmenoDef = [](const TplgTabulkaDef* t) -> StringView { return t->JmenoSys; };
    std::vector<uint8_t> nalezeny;
    if (serazene && Vzestupne(defs, jmenoDef)) {
      size_t t = 0;
      for (const Beh& b : behy) {
        const StringView jmeno = sloupce[b.Od].Tabulka;
        int poradi = 1;
        while (t < defs.size() && (poradi = plgPorovnejJmena(defs[t]->JmenoSys, jmeno)) < 0) ++t;
        if (t < defs.size() && poradi == 0) SloupceTabulky(*defs[t], sloupce, b.Od, b.Po, nalezeny);
      }
      return;
    }
    Rejstrik tabulky;
    tabulky.Postav(defs, jmenoDef);
    for (const Beh& b : behy) {
      const int32_t t = tabulky.Prvni(sloupce[b.Od].Tabulka);
      if (t >= 0) SloupceTabulky(*defs[static_cast<size_t>(t)], sloupce, b.Od, b.Po, nalezeny);
    }
  }

  void SloupceTabulky(const TplgTabulkaDef& t, const std::vector<TplgKatalogSloupec>& sloupce, size_t od, size_t po,
                      std::vector<uint8_t>& nalezeny) {
    const auto& atributy = t.Atributy;
    nalezeny.assign(atributy.size(), 0);
    size_t dalsi = 0;
    for (size_t r = od; r < po; ++r) {
      const TplgKatalogSloupec& s = sloupce[r];
      size_t a = dalsi;
      if (a >= atributy.size() || !plgStejnaJmena(atributy[a].JmenoSys, s.Sloupec))
        for (a = 0; a < atributy.size() && !plgStejnaJmena(atributy[a].JmenoSys, s.Sloupec); ++a) {
        }
      if (a >= atributy.size()) {
        Zaznam(Druh::PrebytecnySloupec, t.JmenoSys, s.Sloupec, [&] {
          String cil;
          return zasobnik_.Spoj({u"ALTER TABLE ", t.JmenoSys, u" DROP COLUMN ", plgJmenoSQL(s.Sloupec, cil)});
        });
        continue;
      }
      nalezeny[a] = 1;
      dalsi = a + 1;
      if (!StejnyTyp(s, atributy[a]))
        Zaznam(Druh::ZmenaTypu, t.JmenoSys, atributy[a].JmenoSys, [&] {
          return zasobnik_.Spoj({u"ALTER TABLE ", t.JmenoSys, u" ALTER COLUMN ", atributy[a].JmenoSys, u" ",
                                 TextTypuAtributu(atributy[a])});
        });
    }
    for (size_t a = 0; a < atributy.size(); ++a)
      if (!nalezeny[a])
        Zaznam(Druh::ChybejiciSloupec, t.JmenoSys, atributy[a].JmenoSys,
               [&] { return zasobnik_.Spoj({SkriptPridejSloupec(t.JmenoSys, atributy[a], nullptr)}); });
  }

  static bool StejnyTyp(const TplgKatalogSloupec& s, const TplgAtributTabulky& a) {
    const FaktyTypu& typ = Typy()[a.Typ];
    if (s.Nullable != (a.NULL_ == nNULL) || !SameText(s.Typ, typ.Jmeno)) return false;
    switch (typ.Ukazuje) {
      case FaktyTypu::Tvar::Delka:
        return s.Delka == a.Delka;
      case FaktyTypu::Tvar::Numeric:
        if (s.Presnost != typ.P || s.Meritko != typ.S) return false;
        [[fallthrough]];
      default:
        return s.Identita == typ.Identita;
    }
  }

  // --- Constraints and indexes.
  struct Definice {
    const TplgConstraintTabulky* C;
    StringView Tabulka;
  };

  // Pairs the definitions with the catalog entries of the same name (a merge when both are
  // strictly ascending, else a hash join): `par(d, c)` answers whether they match; catalog entries
  // that no definition matched go to `prebyva`.
  template <class C, class JmenoC, class Par, class Prebyva>
  void Paruj(const std::vector<Definice>& d, const std::vector<C>& c, JmenoC jmenoC, Par par, Prebyva prebyva) {
    std::vector<uint8_t> pouzity(c.size(), 0);
    const auto jmenoD = [](const Definice& x) -> StringView { return x.C->JmenoSys; };
    if (Vzestupne(d, jmenoD) && Vzestupne(c, jmenoC)) {
      size_t j = 0;
      for (const Definice& x : d) {
        int poradi = 1;
        while (j < c.size() && (poradi = plgPorovnejJmena(jmenoC(c[j]), x.C->JmenoSys)) < 0) ++j;
        const bool shoda = j < c.size() && poradi == 0 && par(x, &c[j]);
        if (shoda) pouzity[j] = 1;
        if (!shoda) par(x, nullptr);
      }
    } else {
      Rejstrik rejstrik;
      rejstrik.Postav(c, jmenoC);
      for (const Definice& x : d) {
        const int32_t k = rejstrik.Prvni(x.C->JmenoSys);
        const bool shoda = k >= 0 && par(x, &c[static_cast<size_t>(k)]);
        if (shoda) pouzity[static_cast<size_t>(k)] = 1;
        if (!shoda) par(x, nullptr);
      }
    }
    for (size_t i = 0; i < c.size(); ++i)
      if (!pouzity[i]) prebyva(c[i]);
  }

  void Omezeni(const TplgKatalogKlicu& klice, const TplgKatalogCizichKlicu& cizi, const TplgKatalogOmezeni& omezeni,
               const TplgKatalogIndexu& indexy) {
    std::vector<Definice> dKlice, dCizi, dOmezeni, dIndexy;
    const size_t tabulek = definice_.Tabulky.size();
    dKlice.reserve(2 * tabulek);
    dCizi.reserve(tabulek);
    dOmezeni.reserve(tabulek);
    dIndexy.reserve(tabulek);
    for (const TplgTabulkaDef* t : definice_.Tabulky)
      for (const TplgConstraintTabulky& c : t->Constraints) {
        const Definice x{&c, t->JmenoSys};
        switch (c.Typ) {
          case coPrimaryKey:
          case coUnique:
            dKlice.push_back(x);
            break;
          case coForeignKey:
            dCizi.push_back(x);
            break;
          case coDefault:
          case coCheck:
            dOmezeni.push_back(x);
            break;
          case coIndex:
          case coIndexClustered:
            dIndexy.push_back(x);
            break;
          default:
            break;
        }
      }
    const auto jmeno = [](const auto& p) -> StringView { return p.Jmeno; };
    Paruj(dKlice, klice, jmeno, [&](const Definice& d, const TplgPolozkaKatalogu<String>* k) {
      if (k != nullptr) return plgStejnaJmena(k->Objekt, d.Tabulka);
      ChybejiciKlic(d);
      return false;
    }, [&](const TplgPolozkaKatalogu<String>& k) { Prebytecne(k.Objekt, k.Jmeno); });
    Paruj(dCizi, cizi, jmeno, [&](const Definice& d, const TplgPolozkaKatalogu<TPomConstraintFKObject>* k) {
      if (k != nullptr) return CiziKlic(d, *k);
      ChybejiciCiziKlic(d);
      return false;
    }, [&](const TplgPolozkaKatalogu<TPomConstraintFKObject>& k) { Prebytecne(k.Objekt.GetVlastniTabulka(), k.Jmeno); });
    Paruj(dOmezeni, omezeni, jmeno, [&](const Definice& d, const TplgPolozkaKatalogu<TPomConstraintObject>* k) {
      if (k != nullptr) return DefaultNeboCheck(d, *k);
      ChybejiciDefaultNeboCheck(d);
      return false;
    }, [&](const TplgPolozkaKatalogu<TPomConstraintObject>& k) { Prebytecne(k.Objekt.GetVlastniTabulka(), k.Jmeno); });
    Indexy(dIndexy, indexy);
  }

  void ChybejiciKlic(const Definice& d) {
    Zaznam(Druh::ChybejiciOmezeni, d.Tabulka, d.C->JmenoSys, [&] {
      const JmenoOmezeni j = CtiJmeno(d.C->JmenoSys);
      return zasobnik_.Spoj({u"ALTER TABLE ", j.Tabulka, u" ADD CONSTRAINT ", d.C->JmenoSys,
                             d.C->Typ == coPrimaryKey ? u" PRIMARY KEY (" : u" UNIQUE (", Carkami(j.Sloupce), u")"});
    });
  }

  bool CiziKlic(const Definice& d, const TplgPolozkaKatalogu<TPomConstraintFKObject>& k) {
    const TPomConstraintFKObject& o = k.Objekt;
    if (!plgStejnaJmena(CtiJmeno(k.Jmeno).Tabulka, o.GetVlastniTabulka()) ||
        !plgStejnaJmena(d.C->CiziTabulka, o.GetTabulka()) || !StejneSloupce(d.C->CiziAtributy, o.GetAtributy()))
      return false;
    if (o.GetBlokovano() == 1) Zapnuti(d);
    return true;
  }

  void ChybejiciCiziKlic(const Definice& d) {
    const TplgConstraintTabulky& c = *d.C;
    Zaznam(Druh::ChybejiciOmezeni, d.Tabulka, c.JmenoSys, [&] {
      const JmenoOmezeni j = CtiJmeno(c.JmenoSys);
      return zasobnik_.Spoj({u"ALTER TABLE ", j.Tabulka, u" ADD CONSTRAINT ", c.JmenoSys, u" FOREIGN KEY (",
                             Carkami(j.Sloupce), u") REFERENCES ", c.CiziTabulka, u" (", c.CiziAtributy, u")"});
    });
  }

  void Zapnuti(const Definice& d) {
    Zaznam(Druh::ZapnutiOmezeni, d.Tabulka, d.C->JmenoSys, [&] {
      return zasobnik_.Spoj({u"ALTER TABLE ", d.Tabulka, u" WITH CHECK CHECK CONSTRAINT ", d.C->JmenoSys});
    });
  }

  bool DefaultNeboCheck(const Definice& d, const TplgPolozkaKatalogu<TPomConstraintObject>& k) {
    const TplgConstraintTabulky& c = *d.C;
    const TPomConstraintObject& o = k.Objekt;
    if (!plgStejnaJmena(o.GetVlastniTabulka(), d.Tabulka)) return false;
    const bool df = c.Typ == coDefault;
    const StringView katalog = o.GetVyraz();
    const auto sloupceZeJmena = [&] { return Carkami(CtiJmeno(c.JmenoSys).Sloupce); };
    const bool stejne = df ? plgShodneVyrazy(katalog.size() >= 2 ? katalog.substr(1, katalog.size() - 2) : StringView(),
                                             c.Vyraz, verze_)
                           : plgShodnyCheck(katalog, c.Vyraz, sloupceZeJmena(), verze_);
    if (!stejne) {
      const String sloupce(sloupceZeJmena());  // two statements read it
      Zaznam(Druh::ZmeneneOmezeni, d.Tabulka, c.JmenoSys, [&] {
        return zasobnik_.Spoj({u"ALTER TABLE ", d.Tabulka, u" DROP CONSTRAINT ", c.JmenoSys, u" \rALTER TABLE ",
                               d.Tabulka, u" ADD CONSTRAINT ", c.JmenoSys, df ? u" DEFAULT " : u" CHECK (", c.Vyraz,
                               df ? u" FOR " : u")", df ? StringView(sloupce) : u""});
      });
      Zaznam(Druh::ZmeneneOmezeni, d.Tabulka, c.JmenoSys, [&] {
        return zasobnik_.Spoj({u"/* ALTER TABLE ", d.Tabulka, u" ADD CONSTRAINT ", c.JmenoSys,
                               df ? u" DEFAULT " : u" CHECK (", plgTextKomentare(katalog), df ? u" FOR " : u")",
                               df ? StringView(sloupce) : u"", u" */"});
      });
    } else if (!df && o.GetBlokovano() == 1) {
      Zapnuti(d);
    }
    return true;
  }

  void ChybejiciDefaultNeboCheck(const Definice& d) {
    const TplgConstraintTabulky& c = *d.C;
    const bool df = c.Typ == coDefault;
    Zaznam(Druh::ChybejiciOmezeni, d.Tabulka, c.JmenoSys, [&] {
      return zasobnik_.Spoj({u"ALTER TABLE ", d.Tabulka, u" ADD CONSTRAINT ", c.JmenoSys, df ? u" DEFAULT " : u" CHECK (",
                             c.Vyraz, df ? u" FOR " : u")", df ? Carkami(CtiJmeno(c.JmenoSys).Sloupce) : u""});
    });
  }

  // Indexes are listed by table: each definition takes the first unused catalog index of its table
  // with the same columns. The catalog's entries of a table are found by a merge when both lists
  // come ordered by table, else by a hash join.
  void Indexy(const std::vector<Definice>& d, const TplgKatalogIndexu& indexy) {
    const auto tabulkaD = [](const Definice& x) { return x.Tabulka; };
    const auto tabulkaC = [](const TplgPolozkaKatalogu<TIndexKontrola>& i) -> StringView { return i.Jmeno; };
    const auto poradi = [](auto jmeno) {
      return [jmeno](const auto& a, const auto& b) { return plgPorovnejJmena(jmeno(a), jmeno(b)) < 0; };
    };
    std::vector<uint8_t> pouzity(indexy.size(), 0);
    const bool merge = std::is_sorted(d.begin(), d.end(), poradi(tabulkaD)) &&
                       std::is_sorted(indexy.begin(), indexy.end(), poradi(tabulkaC));
    Rejstrik rejstrik;
    if (!merge) rejstrik.Postav(indexy, tabulkaC);
    size_t zacatek = 0;
    String normalizovane;
    for (const Definice& x : d) {
      const TplgConstraintTabulky& c = *x.C;
      StringView sloupce = c.Atributy;
      if (sloupce.find(u' ') != StringView::npos) {
        normalizovane.clear();
        for (const String& s : plgRozdelCarkami(sloupce)) normalizovane += (normalizovane.empty() ? u"" : u",") + s;
        sloupce = normalizovane;
      }
      const auto vhodny = [&](size_t k) {
        return !pouzity[k] && plgStejnaJmena(indexy[k].Objekt.Atributy, sloupce);
      };
      int32_t k = -1;
      if (merge) {
        while (zacatek < indexy.size() && plgPorovnejJmena(indexy[zacatek].Jmeno, x.Tabulka) < 0) ++zacatek;
        for (size_t i = zacatek; i < indexy.size() && plgStejnaJmena(indexy[i].Jmeno, x.Tabulka) && k < 0; ++i)
          if (vhodny(i)) k = static_cast<int32_t>(i);
      } else {
        for (k = rejstrik.Prvni(x.Tabulka); k >= 0 && !vhodny(static_cast<size_t>(k)); k = rejstrik.Dalsi(k)) {
        }
      }
      Index(x, sloupce, k < 0 ? nullptr : &indexy[static_cast<size_t>(k)].Objekt);
      if (k >= 0) pouzity[static_cast<size_t>(k)] = 1;
    }
  }

  void Index(const Definice& x, StringView sloupce, const TIndexKontrola* index) {
    const TplgConstraintTabulky& c = *x.C;
    const StringView tabulka = x.Tabulka;
    const StringView jmeno = c.JmenoSys;
    const bool clustered = c.Typ == coIndexClustered;
    const StringView druh = clustered ? u"CLUSTERED" : u"NONCLUSTERED";
    if (index == nullptr) {
      Zaznam(Druh::ChybejiciIndex, tabulka, jmeno, [&] {
        return zasobnik_.Spoj({u" CREATE ", druh, u" INDEX ", jmeno, u" ON ", tabulka, u" (", sloupce, u")"});
      });
      return;
    }
    if (!plgStejnaJmena(index->Jmeno, jmeno))
      Zaznam(Druh::PrejmenovanyIndex, tabulka, jmeno, [&] {
        return zasobnik_.Spoj({u"EXEC sp_rename ", plgNStr(String(tabulka) + u"." + index->Jmeno), u", ",
                               plgNStr(jmeno), u", 'INDEX' "});
      });
    if (index->Clustered != clustered)
      Zaznam(Druh::ZmenenyIndex, tabulka, jmeno, [&] {
        return zasobnik_.Spoj({u"DROP INDEX ", tabulka, u".", jmeno, u" CREATE ", druh, u" INDEX ", jmeno, u" ON ",
                               tabulka, u" (", sloupce, u")"});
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
      Zaznam(Druh::PrebytecneOmezeni, plgNeznamaTabulka, jmeno, [] { return StringView(); });
      return;
    }
    Zaznam(Druh::PrebytecneOmezeni, tabulka, jmeno, [&] {
      String t, j;
      return zasobnik_.Spoj(
          {u"ALTER TABLE ", plgJmenoSQL(tabulka, t), u" DROP CONSTRAINT ", plgJmenoSQL(jmeno, j)});
    });
  }

  const TplgDefiniceSchematu& definice_;
  int32_t verze_;
  bool texty_;
  std::vector<Zmena> zmeny_;
  Zasobnik zasobnik_;
  String carky_;  // the columns of a name joined by ","
};

}  // namespace minimalni
