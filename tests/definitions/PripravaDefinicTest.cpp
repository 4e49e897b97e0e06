// Preparation and text resolution of a definition set: walking the tables, inheritance of
// ancestor columns, standard-column and neutral defaults, texts in the user's language and from
// the host, applicability by legislation.
#include "tests/definitions/MalaSada.h"

namespace {

// Collects the system names of a table's columns in their stored order, so one vector comparison
// checks the column order of a prepared table.
std::vector<String> Jmena(const TplgTabulkaDef& t) {
  std::vector<String> jmena;
  for (const auto& a : t.Atributy) jmena.push_back(a.JmenoSys);
  return jmena;
}

// With slot 0 empty, the walk over tables starts at 1. Once slot 0 holds a definition,
// PrvniTabulka reports 0. Each TplgDefinice is built from a fresh Sada() call, because Sada()
// rebuilds its pointer list from the current slots.
TEST(PripravaDefinic, TabulkyBezDefiniceVeSlotu0SeProchaziOd1JinakOd0) {
  MalaSada sada;
  TplgDefinice bezNulte(sada.Sada());
  EXPECT_EQ(bezNulte.PrvniTabulka(), 1);

  // The slot-0 table has no name of its own and only the standard system-number column.
  sada.tabulky[0] = TplgTabulkaDef{.JmenoSys = u"KTabNula", .Atributy = {{.UTyp = plg_utaSystemoveCislo}}};
  TplgDefinice sNultou(sada.Sada());
  sNultou.Priprav();
  EXPECT_EQ(sNultou.PrvniTabulka(), 0);
  // The slot-0 table is prepared like the others: its standard column got its defaults.
  EXPECT_EQ(sNultou.Tabulka(0)->Atributy.at(0).JmenoSys, u"ID");
  EXPECT_EQ(sNultou.Tabulka(0)->Atributy.at(0).Typ, taIdentity);
}

// Every accessor answers nullptr for a negative or past-the-end index. Tabulka(0) is null because
// slot 0 of the table list is nullopt. ExtAkce(1) and Funkce(0) exist because the other lists keep
// a default-built placeholder in slot 0. The first index past the end is 3 for tables and browses
// and 2 for the rest.
TEST(PripravaDefinic, PristupyMimoRozsahOdpovidajiNil) {
  MalaSada sada;
  TplgDefinice d(sada.Sada());
  EXPECT_EQ(d.Tabulka(-1), nullptr);
  EXPECT_EQ(d.Tabulka(0), nullptr);
  EXPECT_EQ(d.Tabulka(3), nullptr);
  EXPECT_EQ(d.Prehled(3), nullptr);
  EXPECT_EQ(d.Soudek(2), nullptr);
  EXPECT_EQ(d.ExtAkce(-1), nullptr);
  EXPECT_NE(d.ExtAkce(1), nullptr);
  EXPECT_EQ(d.ExtAkce(2), nullptr);
  EXPECT_EQ(d.ExtAtribut(2), nullptr);
  EXPECT_EQ(d.ExtTrigger(2), nullptr);
  EXPECT_EQ(d.Vazba(2), nullptr);
  EXPECT_EQ(d.ZmenovySkript(2), nullptr);
  EXPECT_EQ(d.Procedura(2), nullptr);
  EXPECT_EQ(d.Funkce(-5), nullptr);
  EXPECT_NE(d.Funkce(0), nullptr);
}

// Heir table 2 lists its own columns first (ID, Vlastni), then the ancestor's columns in the
// ancestor's order minus the excluded lines. From ID, Nazev, Kod, Popis, the lines "ID" and "Kod"
// leave Nazev and Popis.
TEST(PripravaDefinic, DedicMaNejdrivVlastniSloupcePakNevyjmuteSloupcePredkaVJehoPoradi) {
  MalaSada sada;
  sada.Tabulka(1).Atributy.push_back({.JmenoSys = u"Kod", .Typ = taInt});
  sada.Tabulka(1).Atributy.push_back({.JmenoSys = u"Popis", .Typ = taNText});
  // The exclusion list is a multi-line string with one ancestor column name per line.
  sada.Tabulka(2).VyjmuteAttrPredka = u"ID\r\nKod";
  sada.Tabulka(2).Atributy.push_back({.JmenoSys = u"Vlastni", .Typ = taInt});
  TplgDefinice d(sada.Sada());
  d.Priprav();
  EXPECT_EQ(Jmena(*d.Tabulka(2)), (std::vector<String>{u"ID", u"Vlastni", u"Nazev", u"Popis"}));
  // The ancestor keeps its own columns.
  EXPECT_EQ(Jmena(*d.Tabulka(1)), (std::vector<String>{u"ID", u"Nazev", u"Kod", u"Popis"}));
  // A second preparation changes nothing.
  d.Priprav();
  // The count is still four after another Priprav: the heir's ID and Vlastni plus the inherited
  // Nazev and Popis, with nothing appended twice.
  EXPECT_EQ(d.Tabulka(2)->PocetAtributu(), 4);
}

// A lone "\r" also separates lines, since "ID" is excluded and the heir keeps only its own ID.
// "nazev" matches no name exactly, so the ancestor's Nazev is still inherited.
TEST(PripravaDefinic, VyjmuteSloupceJsouPresneRadky) {
  MalaSada sada;
  sada.Tabulka(2).VyjmuteAttrPredka = u"ID\rnazev";  // another letter case is another name here
  TplgDefinice d(sada.Sada());
  d.Priprav();
  EXPECT_EQ(Jmena(*d.Tabulka(2)), (std::vector<String>{u"ID", u"Nazev"}));
}

// One case of constraint inheritance: the heir's table flags, and the PK_UQ, foreign key and CHECK
// its inherited Nazev column must end with.
struct Omezeni {
  const char* nazev;
  TplgDalsiVlastnostiTabulky vlastnosti;
  TplgPK_UQ pk;
  const char16_t* ciziKlic;
  const char16_t* check;
};

class ZdedenaOmezeni : public ::testing::TestWithParam<Omezeni> {};

// The ancestor's Nazev is made unique, with a foreign key and a check. The heir's copy keeps these
// only when the heir has dtDeditOmezeni; otherwise they come out as puNic and empty strings. The
// ancestor's own column stays unique in both cases.
TEST_P(ZdedenaOmezeni, ZustavajiJenSDeditOmezeni) {
  MalaSada sada;
  TplgAtributTabulky& nazev = sada.Tabulka(1).Atributy.at(1);
  nazev.PK_UQ = puUnique;
  nazev.ForeignKey = u"KTabC(Nazev)";
  nazev.CHECK = u"LIKE 'A%'";
  sada.Tabulka(2).DalsiVlastnosti = GetParam().vlastnosti;
  TplgDefinice d(sada.Sada());
  d.Priprav();
  const TplgAtributTabulky& zdedeny = d.Tabulka(2)->Atributy.at(1);
  EXPECT_EQ(zdedeny.PK_UQ, GetParam().pk);
  EXPECT_EQ(zdedeny.ForeignKey, GetParam().ciziKlic);
  EXPECT_EQ(zdedeny.CHECK, GetParam().check);
  EXPECT_EQ(d.Tabulka(1)->Atributy.at(1).PK_UQ, puUnique);
}

// The instance names come from the nazev field, so the cases show as bez_priznaku and
// dedit_omezeni.
INSTANTIATE_TEST_SUITE_P(
    Pripady, ZdedenaOmezeni,
    ::testing::Values(Omezeni{"bez_priznaku", {}, puNic, u"", u""},
                      Omezeni{"dedit_omezeni", {dtDeditOmezeni}, puUnique, u"KTabC(Nazev)", u"LIKE 'A%'"}),
    [](const auto& info) { return std::string(info.param.nazev); });

// In an inherited computed column, each "KTabA." prefix in any letter case becomes the heir's
// "KTabB.". The longer name KTabAB and the bracketed [KTabA] are left as they are, and the
// ancestor's own expression stays exactly as written.
TEST(PripravaDefinic, PocitanyZdedenySloupecJmenujeDediceMistoPredkaVKazdeVelikostiPismen) {
  MalaSada sada;
  sada.Tabulka(1).Atributy.push_back(
      {.JmenoSys = u"Soucet", .Typ = taInt, .Pocitany = u"(ktaba.X + KTABA.Y + KTabAB.Z + [KTabA].W + KTabA.V)"});
  TplgDefinice d(sada.Sada());
  d.Priprav();
  EXPECT_EQ(d.Tabulka(2)->Atributy.back().Pocitany, u"(KTabB.X + KTabB.Y + KTabAB.Z + [KTabA].W + KTabB.V)");
  EXPECT_EQ(d.Tabulka(1)->Atributy.back().Pocitany, u"(ktaba.X + KTABA.Y + KTabAB.Z + [KTabA].W + KTabA.V)");
}

// A standard column type fills only the fields left empty. Autor gets its name, NVARCHAR(128), the
// SUSER_SNAME() default and message 75, but keeps the given Verejny=vFalse and width 40, and UTyp
// is then cleared to plg_utaZadny. Zmenil comes out nullable with width 20, and the system-number
// column becomes a required, hidden primary key.
TEST(PripravaDefinic, StandardniSloupecDoplniJenPrazdnaPole) {
  MalaSada sada;
  sada.Tabulka(1).Atributy.push_back({.UTyp = plg_utaAutor, .Verejny = vFalse, .SirkaSloupce = 40});
  sada.Tabulka(1).Atributy.push_back({.UTyp = plg_utaZmenil});
  TplgDefinice d(sada.Sada());
  d.Priprav();
  const auto& atributy = d.Tabulka(1)->Atributy;
  const TplgAtributTabulky& autor = atributy.at(2);
  EXPECT_EQ(autor.JmenoSys, u"Autor");
  EXPECT_EQ(autor.Typ, taNVarChar);
  EXPECT_EQ(autor.Delka, 128);
  EXPECT_EQ(autor.ServerDEFAULT, u"SUSER_SNAME()");
  EXPECT_EQ(autor.Verejny, vFalse);     // given, kept
  EXPECT_EQ(autor.SirkaSloupce, 40);    // given, kept
  EXPECT_EQ(autor.JmenoVerejneTxt, 75);  // "Autor"
  EXPECT_EQ(autor.NULL_, nNOTNULL);     // neutral default
  EXPECT_EQ(autor.UTyp, plg_utaZadny);
  const TplgAtributTabulky& zmenil = atributy.at(3);
  EXPECT_EQ(zmenil.NULL_, nNULL);
  EXPECT_EQ(zmenil.SirkaSloupce, 20);
  const TplgAtributTabulky& id = atributy.at(0);
  EXPECT_EQ(id.PK_UQ, puPrimaryKey);
  EXPECT_EQ(id.Vyzadovany, vTrue);
  EXPECT_EQ(id.Verejny, vFalse);
  EXPECT_EQ(id.JmenoVerejneZkrTxt, 74);  // "Sys.č."
}

// Nazev states only its name, text, type and length, so preparation gives it NOT NULL, not
// required and not public.
TEST(PripravaDefinic, NezadanaPoleDostanouNeutralniHodnoty) {
  MalaSada sada;
  TplgDefinice d(sada.Sada());
  d.Priprav();
  const TplgAtributTabulky& nazev = d.Tabulka(1)->Atributy.at(1);
  EXPECT_EQ(nazev.NULL_, nNOTNULL);
  EXPECT_EQ(nazev.Vyzadovany, vFalse);
  EXPECT_EQ(nazev.Verejny, vFalse);
}

// A text number beats a string: browse 1's "přepsáno" is replaced by message 3. Browse 2's "*"
// takes its main table's name. Table 2 has no text number, so its own string "Tabulka B" stays and
// passes on to the browse.
TEST(TextyDefinic, CislaTextuVyhravajiNadRetezciAHvezdickaBereJmenoHlavniTabulky) {
  MalaSada sada;
  sada.Tabulka(2).Jmeno = u"Tabulka B";
  sada.prehledy[1].Jmeno = u"přepsáno";
  TplgDefinice d(sada.Sada());
  d.DoplnTexty(ZdrojTextuSady(sada));
  EXPECT_EQ(d.Tabulka(1)->Jmeno, u"Tabulka A");
  EXPECT_EQ(d.Tabulka(1)->Atributy.at(1).JmenoVerejne, u"Sloupec");
  EXPECT_EQ(d.Prehled(1)->Jmeno, u"Přehled A");
  EXPECT_EQ(d.Prehled(2)->Jmeno, u"Tabulka B");
  EXPECT_EQ(d.Vazba(1)->NazevLP, u"Vazba");
}

// The plg_utaSkupZbo standard column has no text of its own, so it takes the host caption and
// conversion keyed "TabKmenZbozi.SkupZbo". Kod has message 2, which wins over the host caption
// stored under its OstrelAttr.
TEST(TextyDefinic, SloupecBezVlastnihoTextuPrebiraPopisAKonverziHostitele) {
  MalaSada sada;
  sada.Tabulka(1).Atributy.push_back({.UTyp = plg_utaSkupZbo});
  sada.Tabulka(1).Atributy.push_back({.JmenoSys = u"Kod", .JmenoVerejneTxt = 2, .Typ = taInt, .OstrelAttr = u"TabKmenZbozi.Kod"});
  ZdrojTextuSady zdroj(sada);
  zdroj.popisy = {{u"TabKmenZbozi.SkupZbo", u"Skupina zboží"}, {u"TabKmenZbozi.Kod", u"Kód hostitele"}};
  zdroj.konverze = {{u"TabKmenZbozi.SkupZbo", u"A=Alfa"}};
  TplgDefinice d(sada.Sada());
  d.DoplnTexty(zdroj);
  const auto& atributy = d.Tabulka(1)->Atributy;
  EXPECT_EQ(atributy.at(2).JmenoVerejne, u"Skupina zboží");
  EXPECT_EQ(atributy.at(2).Konverze, u"A=Alfa");
  EXPECT_EQ(atributy.at(3).JmenoVerejne, u"Sloupec");  // its own text wins
}

// A link with NazevLPTxt 0 is named after the browse on its far side, found by view name in any
// letter case ("HVW_B" finds hvw_B). Browse 2 is "*", so the link takes table 2's message 2,
// "Sloupec". The back name, enabled by TypPL, comes from browse hvw_A.
TEST(TextyDefinic, VazbaBezNazvuSePojmenujePodlePrehleduDruheStrany) {
  MalaSada sada;
  TplgVztahDef& v = sada.vazby[1];
  v.NazevLPTxt = 0;
  v.TabPStr = u"HVW_B";
  v.Join = u"(hvw_B.ID=hvw_A.ID)";
  v.TypPL = tv1N;
  v.NazevPLSys = u"Zpet";
  sada.Tabulka(2).JmenoTxt = 2;
  TplgDefinice d(sada.Sada());
  d.DoplnTexty(ZdrojTextuSady(sada));
  EXPECT_EQ(d.Vazba(1)->NazevLP, u"Sloupec");    // browse hvw_B: "*" = its table's name
  EXPECT_EQ(d.Vazba(1)->NazevPL, u"Přehled A");  // browse hvw_A
}

// Resolving again with another text source overwrites the earlier texts, so the same TplgDefinice
// follows a change of language without being rebuilt.
TEST(TextyDefinic, ZmenaJazykaPrelozisTextyZnovu) {
  MalaSada sada;
  TplgDefinice d(sada.Sada());
  d.DoplnTexty(ZdrojTextuSady(sada));
  MalaSada slovensky;
  slovensky.hlasky[1].H = u"Tabuľka A";
  slovensky.hlasky[3].H = u"Prehľad A";
  d.DoplnTexty(ZdrojTextuSady(slovensky));
  EXPECT_EQ(d.Tabulka(1)->Jmeno, u"Tabuľka A");
  EXPECT_EQ(d.Prehled(1)->Jmeno, u"Prehľad A");
  EXPECT_EQ(d.Prehled(2)->Jmeno, u"");  // "*" follows its table, which has no name
}

// An empty legislation set applies to every number, and a non-empty one only to its members. The
// one-argument DefinicePlati compares against the value set by plgNastavLegislativu, which is
// global, so the test returns it to 0 before ending.
TEST(Legislativa, PrazdnaMnozinaPlatiVzdyJinakJenProSvaCisla) {
  const TplgMnozinaLegislativa vsechny;
  const TplgMnozinaLegislativa jenDve{2};
  for (const int l : {0, 1, 2, 255}) EXPECT_TRUE(DefinicePlati(vsechny, l)) << l;
  EXPECT_TRUE(DefinicePlati(jenDve, 2));
  EXPECT_FALSE(DefinicePlati(jenDve, 1));
  EXPECT_FALSE(DefinicePlati(jenDve, 0));
  plgNastavLegislativu(2);
  EXPECT_TRUE(DefinicePlati(jenDve));
  plgNastavLegislativu(1);
  EXPECT_FALSE(DefinicePlati(jenDve));
  plgNastavLegislativu(0);
}

// One TabulkaPlati case: the table definition, the current and target database names, whether the
// install is Unicode, and the expected answer.
struct PripadTabulkaPlati {
  const char* nazev;
  TplgTabulkaDef def;
  const char16_t* aktualni;
  const char16_t* cilova;
  bool unicode;
  bool plati;
};

class TabulkaPlatiTest : public ::testing::TestWithParam<PripadTabulkaPlati> {};

TEST_P(TabulkaPlatiTest, RozhodneOUcastiTabulky) {
  const auto& p = GetParam();
  EXPECT_EQ(TabulkaPlati(&p.def, p.aktualni, p.cilova, p.unicode), p.plati);
}

// A table is skipped when its name starts with "#", when it has dtNeinstalovat, when its
// legislation set excludes the current one, or when a Unicode install meets a table without
// dtUnicode. Database names compare in any letter case. The target must be the current database or
// the table's own Databaze, and an empty target still accepts a table with its own database.
INSTANTIATE_TEST_SUITE_P(
    Pripady, TabulkaPlatiTest,
    ::testing::Values(
        PripadTabulkaPlati{"obycejna", {.JmenoSys = u"KTabA"}, u"", u"", false, true},
        PripadTabulkaPlati{"docasna", {.JmenoSys = u"#KTabA"}, u"", u"", false, false},
        PripadTabulkaPlati{"neinstalovat", {.JmenoSys = u"KTabA", .DalsiVlastnosti = {dtNeinstalovat}}, u"", u"", false, false},
        PripadTabulkaPlati{"jina_legislativa", {.JmenoSys = u"KTabA", .Legislativa = {7}}, u"", u"", false, false},
        PripadTabulkaPlati{"unicode_bez_priznaku", {.JmenoSys = u"KTabA"}, u"", u"", true, false},
        PripadTabulkaPlati{"unicode_s_priznakem", {.JmenoSys = u"KTabA", .DalsiVlastnosti = {dtUnicode}}, u"", u"", true, true},
        PripadTabulkaPlati{"aktualni_databaze", {.JmenoSys = u"KTabA"}, u"Ostrel", u"OSTREL", false, true},
        PripadTabulkaPlati{"jina_cilova", {.JmenoSys = u"KTabA"}, u"Ostrel", u"Archiv", false, false},
        PripadTabulkaPlati{"vlastni_databaze", {.JmenoSys = u"KTabA", .Databaze = u"Archiv"}, u"Ostrel", u"archiv", false, true},
        PripadTabulkaPlati{"jen_jedna_databaze", {.JmenoSys = u"KTabA", .Databaze = u"Archiv"}, u"Ostrel", u"", false, true}),
    [](const auto& info) { return std::string(info.param.nazev); });

// A null definition is never installed.
TEST(TabulkaPlatiTest, NilNeplati) { EXPECT_FALSE(TabulkaPlati(nullptr, u"", u"", false)); }

// GplgDefTypu is indexed by type, so entry t holds t in SelfIdent for every value up to
// taPosledni. Exactly seven types carry a length: taTime is one of them and taText is not.
TEST(TypyAtributu, TabulkaTypuJeIndexovanaTypemAJenSedmTypuMaDelku) {
  int sDelkou = 0;
  for (int t = 0; t <= taPosledni; ++t) {
    const auto typ = static_cast<TplgTypAtributu>(t);
    EXPECT_EQ(GplgDefTypu[t].SelfIdent, typ);
    sDelkou += plgTypMaDelku(typ) ? 1 : 0;
  }
  EXPECT_EQ(sDelkou, 7);
  EXPECT_TRUE(plgTypMaDelku(taTime));
  EXPECT_FALSE(plgTypMaDelku(taText));
  EXPECT_EQ(String(GplgDefTypu[taNumeric_19_6].T), u"NUMERIC");
  EXPECT_EQ(GplgDefTypu[taNumeric_19_6].P, 19);
  EXPECT_EQ(GplgDefTypu[taNumeric_19_6].S, 6);
  EXPECT_EQ(GplgDefTypu[taIdentity64].X, ptaIdentity);
  EXPECT_EQ(plgPodtypText(GplgDefTypu[taIdentity].X), u"IDENTITY");
}

}  // namespace
