// The engine's whole output on a large random pair of schemas: definitions of a few hundred
// tables with every kind of column and constraint, and a catalog derived from them with every
// kind of difference (types, lengths, nullability, computed texts, names in other case, missing
// and superfluous objects, renamed keys and indexes, disabled constraints and triggers, changed
// texts). The script in order, the table and object trees with their descriptions and the Ids
// of their statements, and the defaults added with new columns are written out as text and
// compared by digest with the output the engine gave when the digest was taken. The engine is
// tuned for speed, and any tuning must leave every statement, description and order unchanged.
//
// The inputs come from a generator of our own (not a standard distribution, whose results vary
// between library implementations), so the digest is the same on every machine.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "installer/TxSada.h"
#include "rtl/Format.h"
#include "support/TsqlAssert.h"

namespace {

constexpr int32_t kSql2019 = (15 << 24) | 4188;

// splitmix64: small, fast and the same everywhere.
class Nahoda {
 public:
  explicit Nahoda(uint64_t seed) : stav_(seed) {}
  uint64_t Dalsi() {
    uint64_t z = (stav_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Cislo(int n) { return static_cast<int>(Dalsi() % static_cast<uint64_t>(n)); }
  bool Procent(int p) { return Cislo(100) < p; }
  template <class T>
  const T& Vyber(const std::vector<T>& z) {
    return z[static_cast<size_t>(Cislo(static_cast<int>(z.size())))];
  }

 private:
  uint64_t stav_;
};

// The same name in another case of letters, now and then.
String JinaVelikost(Nahoda& n, StringView jmeno, int procent) {
  String s(jmeno);
  if (!n.Procent(procent)) return s;
  for (char16_t& z : s)
    if (n.Procent(50))
      z = z >= u'a' && z <= u'z'   ? static_cast<char16_t>(z - 32)
          : z >= u'A' && z <= u'Z' ? static_cast<char16_t>(z + 32)
                                   : z;
  return s;
}

// An expression as written in the definitions and as the server keeps it: computed columns, and
// checks (the column put in front where one begins with an operator; %s in the server's text is
// the column).
struct Vyraz {
  const char16_t* definice;
  const char16_t* server;
};
const std::vector<Vyraz> kVypocty = {{u"ID*2", u"([ID]*(2))"},
                                     {u"CONVERT(nvarchar(10), ID)", u"(CONVERT([nvarchar](10),[ID],0))"},
                                     {u"isnull(datalength(ID),0)", u"(isnull(datalength([ID]),(0)))"},
                                     {u"ID + ID", u"([ID]+[ID])"}};
const std::vector<Vyraz> kChecky = {{u">0", u"([%s]>(0))"},
                                    {u"IN (1,2,3)", u"([%s]=(3) OR [%s]=(1) OR [%s]=(2))"},
                                    {u"BETWEEN 1 AND 9", u"([%s]>=(1) AND [%s]<=(9))"},
                                    {u"<>5", u"([%s]<>(5))"}};

struct Typ {
  TplgTypAtributu typ;
  int16_t delka;
  const char16_t* katalog;  // systypes name
  int prec;                 // syscolumns.prec when the type has no length
  int xprec;
  int scale;
};
const std::vector<Typ> kTypy = {{taInt, 0, u"int", 10, 10, 0},
                                {taSmallInt, 0, u"smallint", 5, 5, 0},
                                {taInt64, 0, u"bigint", 19, 19, 0},
                                {taBoolean, 0, u"bit", 1, 1, 0},
                                {taByte, 0, u"tinyint", 3, 3, 0},
                                {taNVarChar, 30, u"nvarchar", 0, 0, 0},
                                {taNVarChar, -1, u"nvarchar", 0, 0, 0},
                                {taVarChar, 20, u"varchar", 0, 0, 0},
                                {taNChar, 5, u"nchar", 0, 0, 0},
                                {taVarBinary, 16, u"varbinary", 0, 0, 0},
                                {taNumeric_19_6, 0, u"numeric", 19, 19, 6},
                                {taNumeric_9_2, 0, u"numeric", 9, 9, 2},
                                {taDateTime, 0, u"datetime", 23, 23, 3},
                                {taFloat, 0, u"float", 53, 53, 0}};

bool CeleCislo(TplgTypAtributu t) { return t == taInt || t == taSmallInt || t == taInt64 || t == taByte; }

// The definitions: tables in no particular order, each with an ID, a few columns of random types
// (some computed, unique, referencing another table, with a default or a check), a few own
// constraints and sometimes a trigger; procedures and functions.
void VytvorDefinice(Nahoda& n, TxSada& s, int pocet) {
  std::vector<String> jmena;
  const std::vector<const char16_t*> slova = {u"Doklad", u"Pohyb", u"Rada", u"Sklad", u"Polozka"};
  for (int i = 0; i < pocet; ++i)
    jmena.push_back(Format(u"KTab%s%.3d", {n.Vyber(std::vector<const char16_t*>(slova)), i}));
  for (size_t i = jmena.size(); i > 1; --i)
    std::swap(jmena[i - 1], jmena[static_cast<size_t>(n.Cislo(static_cast<int>(i)))]);
  for (const String& jmeno : jmena) {
    TplgTabulkaDef t{.JmenoSys = jmeno};
    const bool pk = n.Procent(90);
    t.Atributy.push_back({.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL, .PK_UQ = pk ? puPrimaryKey : puNic});
    const int sloupcu = 2 + n.Cislo(9);
    std::vector<String> cela;
    for (int c = 0; c < sloupcu; ++c) {
      const Typ& typ = n.Vyber(kTypy);
      TplgAtributTabulky a{.JmenoSys = Format(u"S%d%s", {c, n.Procent(50) ? u"Cislo" : u"Text"}),
                           .Typ = typ.typ,
                           .Delka = typ.delka,
                           .NULL_ = n.Procent(50) ? nNULL : nNOTNULL};
      if (n.Procent(8)) {
        a.Typ = taInt;
        a.Delka = 0;
        a.NULL_ = nNULL;
        a.Pocitany = n.Vyber(kVypocty).definice;
      } else if (CeleCislo(typ.typ)) {
        cela.push_back(a.JmenoSys);
        if (n.Procent(10)) a.PK_UQ = puUnique;
        if (n.Procent(15)) a.ForeignKey = n.Vyber(jmena) + u"(ID)";
        if (n.Procent(15)) a.CHECK = n.Vyber(kChecky).definice;
        if (n.Procent(15)) a.ServerDEFAULT = n.Procent(50) ? u"0" : u"1";
      } else if (n.Procent(15)) {
        a.ServerDEFAULT = typ.typ == taDateTime ? u"GETDATE()" : typ.typ == taNVarChar ? u"N''" : u"";
      }
      t.Atributy.push_back(std::move(a));
    }
    if (!cela.empty() && n.Procent(20)) t.Constraints.push_back({.Typ = coIndex, .Atributy = n.Vyber(cela)});
    if (cela.size() >= 2 && n.Procent(15))
      t.Constraints.push_back({.Typ = pk ? coIndex : coIndexClustered, .Atributy = cela[1] + u", " + cela[0]});
    if (cela.size() >= 2 && n.Procent(8))
      t.Constraints.push_back({.Typ = coUnique, .Atributy = cela[0] + u"," + cela[1]});
    if (cela.size() >= 2 && n.Procent(8))
      t.Constraints.push_back({.Typ = coForeignKey,
                               .VlastniAtributy = cela[0] + u"," + cela[1],
                               .CiziTabulka = n.Vyber(jmena),
                               .CiziAtributy = u"A,B"});
    if (!cela.empty() && n.Procent(6))
      t.Constraints.push_back(
          {.JmenoSys = u"CK__" + jmeno + u"__Pravidlo", .Typ = coCheck, .Vyraz = cela[0] + u" <> 7"});
    if (n.Procent(10))
      t.DefiniceTriggeru = Format(u"create trigger ht_%s ON %0:s for insert \ras \rreturn \r", {jmeno});
    s.Tabulka(std::move(t));
  }
  for (int p = 0; p < 30; ++p)
    s.Procedura({.Text = Format(p % 3 ? u"CREATE PROCEDURE dbo.KEP_P%.2d\r\nAS RETURN %d"
                                      : u"CREATE PROCEDURE KEP_P%.2d AS RETURN %d",
                                {p, p % 4})});
  for (int f = 0; f < 12; ++f)
    s.Funkce({.Text = Format(u"CREATE FUNCTION dbo.KEF_F%.2d() RETURNS INT AS BEGIN RETURN %d END", {f, f})});
}

struct Katalog {
  std::vector<TplgKatalogSloupec> ulozene, pocitane;
  TplgKatalogKlicu klice;
  TplgKatalogCizichKlicu cizi;
  TplgKatalogOmezeni omezeni;
  TplgKatalogIndexu indexy;
  std::vector<TplgKatalogTextu> triggery, procedury, funkce;
};

const Typ& TypAtributu(const TplgAtributTabulky& a) {
  for (const Typ& t : kTypy)
    if (t.typ == a.Typ && (t.delka == a.Delka || t.delka == 0)) return t;
  return kTypy[0];  // the identity and computed columns are INT
}

String Server(StringView vzor, StringView sloupec) { return StringReplace(vzor, u"%s", sloupec, ReplaceFlags::All); }

// The columns of one table as syscolumns lists them, with differences now and then.
void SloupceTabulky(Nahoda& n, const TplgTabulkaDef& t, StringView tabulka, Katalog& k) {
  std::vector<TplgKatalogSloupec> ulozene;
  for (const TplgAtributTabulky& a : t.Atributy) {
    if (n.Procent(3)) continue;  // missing
    const Typ& typ = TypAtributu(a);
    TplgKatalogSloupec s{.Tabulka = String(tabulka),
                         .Sloupec = JinaVelikost(n, a.JmenoSys, 5),
                         .Typ = JinaVelikost(n, typ.katalog, 10),
                         .Identita = a.Typ == taIdentity,
                         .Nullable = a.NULL_ == nNULL,
                         .Delka = typ.delka != 0 ? typ.delka : typ.prec,
                         .Presnost = typ.xprec,
                         .Meritko = typ.scale};
    switch (n.Cislo(40)) {
      case 0:
        s.Delka += 10;
        break;
      case 1:
        s.Nullable = !s.Nullable;
        break;
      case 2:
        s.Typ = u"bigint";
        break;
      case 3:
        s.Identita = !s.Identita;
        break;
      case 4:
        s.Meritko += 1;
        break;
      default:
        break;
    }
    if (!a.Pocitany.empty()) {
      s.Pocitany = true;
      String vyraz = a.Pocitany;
      for (const Vyraz& v : kVypocty)
        if (a.Pocitany == v.definice) vyraz = v.server;
      s.Vyraz = n.Procent(10) ? u"([ID]*(3))" : n.Procent(10) ? a.Pocitany : vyraz;
      if (n.Procent(3)) {  // a computed column where a stored one is defined
        s.Pocitany = false;
        s.Vyraz.clear();
      }
      k.pocitane.push_back(std::move(s));
    } else if (n.Procent(2)) {  // a stored column where a computed one is defined
      s.Pocitany = true;
      s.Vyraz = u"(N'x')";
      k.pocitane.push_back(std::move(s));
    } else {
      ulozene.push_back(std::move(s));
    }
  }
  if (n.Procent(5)) ulozene.push_back(Sloupec(tabulka, u"Navic", u"int", 10, true));
  if (n.Procent(2)) k.pocitane.push_back(Pocitany(tabulka, u"NavicVypocet", u"int", 10, true, u"((1))"));
  if (ulozene.size() > 2 && n.Procent(10)) std::swap(ulozene[1], ulozene[2]);
  for (TplgKatalogSloupec& s : ulozene) k.ulozene.push_back(std::move(s));
}

// The catalog of the definitions' tables with differences, and of a few tables they do not know.
Katalog VytvorKatalog(Nahoda& n, const TplgDefiniceSchematu& d) {
  Katalog k;
  std::vector<const TplgTabulkaDef*> tabulky(d.Tabulky.begin(), d.Tabulky.end());
  std::sort(tabulky.begin(), tabulky.end(), [](auto a, auto b) { return CompareText(a->JmenoSys, b->JmenoSys) < 0; });
  for (const TplgTabulkaDef* t : tabulky) {
    if (n.Procent(6)) continue;  // the table is missing
    const String tabulka = JinaVelikost(n, t->JmenoSys, 8);
    SloupceTabulky(n, *t, tabulka, k);
    for (const TplgConstraintTabulky& c : t->Constraints) {
      if (n.Procent(4)) continue;  // missing
      const String jmeno = n.Procent(3) ? c.JmenoSys + u"__Stary" : JinaVelikost(n, c.JmenoSys, 5);
      const String vlastnik = n.Procent(2) ? String(u"KTabJina") : n.Procent(1) ? String() : tabulka;
      const TplgJmenoOmezeni j = plgCtiJmenoOmezeni(c.JmenoSys);
      switch (c.Typ) {
        case coPrimaryKey:
        case coUnique:
          k.klice.push_back({jmeno, vlastnik});
          break;
        case coForeignKey: {
          String sloupce = StringReplace(c.CiziAtributy, u",", u" ", ReplaceFlags::All);
          if (n.Procent(20) && sloupce == u"A B") sloupce = u"B  A";
          k.cizi.push_back({jmeno, TPomConstraintFKObject(n.Procent(3) ? String(u"KTabJina") : c.CiziTabulka, sloupce,
                                                          n.Procent(5) ? 1 : 0, vlastnik)});
          break;
        }
        case coDefault: {
          const String text = n.Procent(6)              ? u"((2))"
                              : c.Vyraz == u"GETDATE()" ? u"(getdate())"
                                                        : u"((" + c.Vyraz + u"))";
          k.omezeni.push_back({jmeno, TPomConstraintObject(c.Vyraz == u"N''" ? u"(N'')" : text, 0, vlastnik)});
          break;
        }
        case coCheck: {
          String text = u"([" + j.Sloupce + u"]<>(7))";
          for (const Vyraz& ch : kChecky)
            if (c.Vyraz == j.Sloupce + u" " + ch.definice || c.Vyraz == j.Sloupce + ch.definice)
              text = Server(ch.server, j.Sloupce);
          if (n.Procent(6)) text = u"([" + j.Sloupce + u"]=(4))";
          k.omezeni.push_back({jmeno, TPomConstraintObject(text, n.Procent(8) ? 1 : 0, vlastnik)});
          break;
        }
        case coIndex:
        case coIndexClustered: {
          const String sloupce = StringReplace(c.Atributy, u" ", u"", ReplaceFlags::All);
          k.indexy.push_back({tabulka,
                              {.Jmeno = n.Procent(8) ? u"IX_Stary" : jmeno,
                               .Atributy = JinaVelikost(n, sloupce, 10),
                               .Clustered = (c.Typ == coIndexClustered) != n.Procent(6)}});
          break;
        }
        default:
          break;
      }
    }
    if (n.Procent(3)) k.klice.push_back({u"UQ_Zakaznik_" + tabulka, tabulka});
    if (n.Procent(3)) k.omezeni.push_back({u"CK_Zakaznik_" + tabulka, TPomConstraintObject(u"([ID]>(0))", 0, tabulka)});
    if (n.Procent(3)) k.indexy.push_back({tabulka, {.Jmeno = u"IX_Zakaznik", .Atributy = u"ID", .Clustered = false}});
    if (!t->DefiniceTriggeru.empty() && !n.Procent(10)) {
      String text = t->DefiniceTriggeru;
      if (n.Procent(10)) text = StringReplace(text, u"return", u"select 1", ReplaceFlags::All);
      if (n.Procent(10)) text += u"\r\n\r\n";
      k.triggery.push_back({.Id = static_cast<int>(k.triggery.size()) + 1, .Text = text, .Vypnuty = n.Procent(10)});
    }
    if (n.Procent(2))
      k.triggery.push_back({.Id = static_cast<int>(k.triggery.size()) + 1,
                            .Text = Format(u"CREATE TRIGGER ht_Zakaznik%d ON %s FOR DELETE AS RETURN",
                                           {static_cast<int>(k.triggery.size()), tabulka})});
  }
  for (int i = 0; i < 12; ++i) {  // tables the definitions do not know
    const String tabulka = Format(u"KTabCizi%.2d", {i});
    k.ulozene.push_back(Sloupec(tabulka, u"ID", u"int", 10, false, true));
    k.klice.push_back({u"PK__" + tabulka + u"__ID", tabulka});
    k.cizi.push_back({u"FK__" + tabulka + u"__X", TPomConstraintFKObject(u"KTabCizi00", u"ID", 0, tabulka)});
    k.omezeni.push_back({u"DF__" + tabulka + u"__X", TPomConstraintObject(u"((0))", 0, tabulka)});
    k.indexy.push_back({tabulka, {.Jmeno = u"IX__" + tabulka + u"__X", .Atributy = u"X", .Clustered = false}});
  }
  for (const TplgUlozenaProcedura* p : d.Procedury) {
    if (n.Procent(15)) continue;
    String text = u"CREATE PROCEDURE dbo." + StringReplace(p->Text, u"CREATE PROCEDURE ", u"", ReplaceFlags::All);
    text = StringReplace(text, u"dbo.dbo.", u"dbo.", ReplaceFlags::All);
    if (n.Procent(20)) text += u" -- zmena";
    k.procedury.push_back({.Id = static_cast<int>(k.procedury.size()) + 1, .Text = text});
  }
  k.procedury.push_back({.Id = 99, .Text = u"CREATE PROCEDURE dbo.KEP_Zakaznik AS RETURN"});
  for (const TplgUzivatelskaFunkce* f : d.Funkce) {
    if (n.Procent(15)) continue;
    k.funkce.push_back(
        {.Id = static_cast<int>(k.funkce.size()) + 1, .Text = n.Procent(20) ? f->Text + u" " : f->Text + u"\r\n"});
  }
  return k;
}

void Porovnej(Tx& tx, const Katalog& k) {
  tx.KontrolujSloupce(k.ulozene, k.pocitane);
  tx.KontrolujOmezeni_PK_UQ(k.klice);
  tx.KontrolujDefaultyChecky(k.omezeni);
  tx.KontrolujOmezeni_FK(k.cizi);
  tx.KontrolujTriggers(k.triggery);
  tx.KontrolujIndex(k.indexy);
  tx.KontrolujUlozeneProcedury(k.procedury);
  tx.KontrolujUzivatelskeFunkce(k.funkce);
}

// Everything the engine hands on: the script in order with Ids, both trees and the added defaults.
String Vystup(const Tx& tx) {
  String v;
  for (const TplgPrikaz& p : tx.XSL()) v += Format(u"%d\t%s\n", {p.Id, p.Sql});
  const auto popisy = [&](const std::vector<TplgPopisZmeny>& seznam) {
    for (const TplgPopisZmeny& p : seznam) {
      v += u"    " + p.Popis + u":";
      for (const int id : p.Prikazy) v += Format(u" %d", {id});
      v += u"\n";
    }
  };
  for (const TplgTabulkaZmen& t : tx.SL_Tab()) {
    v += t.Tabulka + u"\n";
    for (const TplgKlicZmen& k : t.Klice) {
      v += u"  " + k.Klic + u"\n";
      popisy(k.Popisy);
    }
  }
  for (const TplgObjektZmen& o : tx.SL_UProc()) {
    v += o.Objekt + u"\n";
    popisy(o.Popisy);
  }
  for (int i = 0; i < tx.PridavaneDefaultySL().Count(); ++i) v += tx.PridavaneDefaultySL()[i] + u"\n";
  return v;
}

uint64_t Otisk(StringView text) {
  uint64_t h = 14695981039346656037ull;
  for (const char16_t z : text) h = (h ^ z) * 1099511628211ull;
  return h;
}

struct Pripad {
  const char* nazev;
  bool prepinat;
  int32_t verze;
  uint64_t otisk;
  size_t prikazu;
};
void PrintTo(const Pripad& p, std::ostream* os) { *os << p.nazev; }

class VystupEnginu : public ::testing::TestWithParam<Pripad> {};

TEST_P(VystupEnginu, VelkyNahodnyParSchematDavaStejnyVystup) {
  const Pripad& p = GetParam();
  Nahoda n(20250301);
  TxSada s;
  s.session.environment.sqlServerVersion = p.verze;
  VytvorDefinice(n, s, 400);
  const Katalog k = VytvorKatalog(n, s.definice);
  Tx& tx = s.T();
  if (p.prepinat) {
    tx.SetAktDB(u"Ostrel");
    tx.SetTestDB(u"Ostrel");
    tx.SetPrepinat(true);
  }
  Porovnej(tx, k);
  const String vystup = Vystup(tx);
  EXPECT_EQ(static_cast<size_t>(tx.PocetPrikazu()), p.prikazu);
  if (Otisk(vystup) != p.otisk) {
    const std::string soubor = ::testing::TempDir() + "TxVystup-" + p.nazev + ".txt";
    std::ofstream(soubor, std::ios::binary) << ToUtf8(vystup);
    ADD_FAILURE() << "the engine's output differs from the one recorded; it is in " << soubor << " (digest 0x"
                  << std::hex << Otisk(vystup) << ")";
  }
  // SQL Server cannot give a column the identity property with ALTER COLUMN, yet the engine writes
  // the definition's type text there when a catalog identity column differs in type; the server's
  // refusal then stops the alteration and the installation reports it. Those statements are the only
  // ones the parser may reject.
  std::vector<String> ostatni;
  for (const String& prikaz : tx.XSLTexty()) {
    if (prikaz.find(u" ALTER COLUMN ") != String::npos && prikaz.find(u" IDENTITY(") != String::npos) {
      EXPECT_FALSE(IsValidTsql(prikaz)) << ToUtf8(prikaz);
    } else {
      ostatni.push_back(prikaz);
    }
  }
  ExpectAllValidTsql(ostatni);
}

INSTANTIATE_TEST_SUITE_P(Pripady, VystupEnginu,
                         ::testing::Values(Pripad{"sql2019", false, kSql2019, 0x7378822dbf19f59cull, 823},
                                           Pripad{"sql2000", false, 0x08000000, 0x814500badda5ca76ull, 1446},
                                           Pripad{"prepinani", true, kSql2019, 0x6097de772cb4e29cull, 823}));

}  // namespace
