// The schema comparison at scale: synthetic definitions of 100, 1,000 and 10,000 tables (20
// columns, a primary key, a unique key, a foreign key, a default and an index each) against a
// catalog that matches except for about 1% of differences, and against one that shares nothing
// with them (every look-ahead searches in vain). Two families on the same inputs, registered side
// by side so that one run measures both under the same conditions:
// - Porovnani: a Tx comparing columns, keys, defaults and checks, foreign keys and indexes, and
//   the ordered script it produces;
// - Minimalni: the least work any comparison must do (MinimalniPorovnani.h), without and with the
//   statements' texts.
// Building the definitions and catalog lists is not timed; neither is the check, made once per
// input before timing, that the minimal comparison finds exactly the engine's statements.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/DelkaBehu.h"
#include "bench/MinimalniPorovnani.h"
#include "core/plgHlasky.h"
#include "host/ScriptedSession.h"
#include "installer/plgDDL.h"
#include "installer/plgTx.h"
#include "rtl/Format.h"

namespace {

constexpr int kSloupcu = 20;

// Every iteration builds a plan and frees it. By default glibc hands the freed top of the heap back
// to the kernel once it exceeds a threshold, which the 10,000-table plans do and the smaller ones
// do not: the next iteration then pays for fresh pages (about 13 ms in the worst case) that the
// smaller sizes never pay. Keeping freed memory in the process measures every size on a warm
// heap, as in the long-running host. BRENOL_BENCH_TRIM=1 keeps glibc's default.
const bool kTeplaHalda = [] {
  const char* trim = std::getenv("BRENOL_BENCH_TRIM");
  if (trim != nullptr && *trim == '1') return false;
  return mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1;
}();

String JmenoTabulky(StringView predpona, int i) { return Format(u"%s%.5d", {predpona, i}); }

// N tables KTabX00000...: ID, Cislo (unique), IDRodic (foreign key to the previous table),
// Mnozstvi (default 0), C4..C19 alternating INT and NVARCHAR(30), an index on IDRodic.
struct Definice {
  std::vector<std::unique_ptr<TplgTabulkaDef>> tabulky;
  TplgDefiniceSchematu schema;

  explicit Definice(int n) {
    schema.PrefixTabulek = u"KTab";
    for (int i = 0; i < n; ++i) {
      auto t = std::make_unique<TplgTabulkaDef>();
      t->JmenoSys = JmenoTabulky(u"KTabX", i);
      t->Atributy = {{.JmenoSys = u"ID", .Typ = taIdentity, .NULL_ = nNOTNULL, .PK_UQ = puPrimaryKey},
                     {.JmenoSys = u"Cislo", .Typ = taInt, .NULL_ = nNOTNULL, .PK_UQ = puUnique},
                     {.JmenoSys = u"IDRodic", .Typ = taInt, .NULL_ = nNULL, .ForeignKey = JmenoTabulky(u"KTabX", i > 0 ? i - 1 : 0) + u"(ID)"},
                     {.JmenoSys = u"Mnozstvi", .Typ = taNumeric_19_6, .NULL_ = nNOTNULL, .ServerDEFAULT = u"0"}};
      for (int c = 4; c < kSloupcu; ++c)
        t->Atributy.push_back({.JmenoSys = Format(u"C%d", {c}),
                               .Typ = c % 2 ? taNVarChar : taInt,
                               .Delka = static_cast<int16_t>(c % 2 ? 30 : 0),
                               .NULL_ = nNULL});
      t->Constraints = {{.Typ = coIndex, .Atributy = u"IDRodic"}};
      DoplnOmezeniTabulky(*t);
      schema.Tabulky.push_back(t.get());
      tabulky.push_back(std::move(t));
    }
  }
};

struct Katalog {
  std::vector<TplgKatalogSloupec> sloupce;
  TplgKatalogKlicu klice;
  TplgKatalogCizichKlicu cizi;
  TplgKatalogOmezeni omezeni;
  TplgKatalogIndexu indexy;
};

// The catalog of the definitions' tables, every hundredth table differing (a longer column, an
// older unique key, a disabled foreign key, a renamed index); or, with `cizi`, the catalog of as
// many other tables that the definitions do not know.
Katalog VytvorKatalog(const Definice& d, bool cizi) {
  Katalog k;
  for (size_t i = 0; i < d.tabulky.size(); ++i) {
    const TplgTabulkaDef& t = *d.tabulky[i];
    const String tabulka = cizi ? JmenoTabulky(u"KTabY", static_cast<int>(i)) : t.JmenoSys;
    const bool rozdil = !cizi && i % 100 == 50;
    for (const TplgAtributTabulky& a : t.Atributy) {
      const bool text = a.Typ == taNVarChar;
      const int delka = text ? (rozdil && a.JmenoSys == u"C5" ? 40 : 30) : a.Typ == taNumeric_19_6 ? 19 : 10;
      k.sloupce.push_back({.Tabulka = tabulka,
                           .Sloupec = a.JmenoSys,
                           .Typ = text ? u"nvarchar" : a.Typ == taNumeric_19_6 ? u"numeric" : u"int",
                           .Identita = a.Typ == taIdentity,
                           .Nullable = a.NULL_ == nNULL,
                           .Delka = delka,
                           .Presnost = a.Typ == taNumeric_19_6 ? 19 : text ? 0 : 10,
                           .Meritko = a.Typ == taNumeric_19_6 ? 6 : 0,
                           .Pocitany = false,
                           .Vyraz = {}});
    }
    const String pk = u"PK__" + tabulka + u"__ID";
    k.klice.push_back({pk, tabulka});
    k.klice.push_back({u"UQ__" + tabulka + (rozdil ? u"__Stare" : u"__Cislo"), tabulka});
    k.cizi.push_back({u"FK__" + tabulka + u"__IDRodic",
                      TPomConstraintFKObject(JmenoTabulky(cizi ? u"KTabY" : u"KTabX", i > 0 ? static_cast<int>(i) - 1 : 0),
                                             u"ID", rozdil ? 1 : 0, tabulka)});
    k.omezeni.push_back({u"DF__" + tabulka + u"__Mnozstvi", TPomConstraintObject(u"((0))", 0, tabulka)});
    k.indexy.push_back({tabulka, {.Jmeno = rozdil ? u"IX_Stary" : u"IX__" + tabulka + u"__IDRodic", .Atributy = u"IDRodic", .Clustered = false}});
  }
  return k;
}

// The engine's steps on the catalog lists.
void Porovnej(Tx& tx, const Katalog& katalog) {
  tx.KontrolujSloupce(katalog.sloupce, {});
  tx.KontrolujOmezeni_PK_UQ(katalog.klice);
  tx.KontrolujDefaultyChecky(katalog.omezeni);
  tx.KontrolujOmezeni_FK(katalog.cizi);
  tx.KontrolujIndex(katalog.indexy);
}

// One comparison and its script; not inlined, so a profiler can count just this:
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*JednoPorovnani*'
[[gnu::noinline]] size_t JednoPorovnani(ScriptedSession& session, const Definice& definice, const Katalog& katalog) {
  Tx tx(Ostrel(&session), definice.schema);
  Porovnej(tx, katalog);
  const auto skript = tx.XSL();
  benchmark::DoNotOptimize(skript.data());
  return skript.size();
}

// The same for the minimal comparison: --toggle-collect='*JednoMinimalni*'.
[[gnu::noinline]] size_t JednoMinimalni(const Definice& definice, const Katalog& katalog, int32_t verze, bool texty) {
  minimalni::Porovnani porovnani(definice.schema, verze, texty);
  const auto& zmeny = porovnani.Porovnej(katalog.sloupce, katalog.klice, katalog.cizi, katalog.omezeni, katalog.indexy);
  benchmark::DoNotOptimize(zmeny.data());
  return zmeny.size();
}

// The kind of an engine's statement, told by its description; none for a description the minimal
// comparison has no kind for.
std::optional<minimalni::Druh> DruhPopisu(StringView popis) {
  using minimalni::Druh;
  static const std::vector<std::pair<String, Druh>> popisy = [] {
    std::vector<std::pair<String, Druh>> p;
    for (const auto& [cislo, druh] : std::initializer_list<std::pair<TplgTxt, Druh>>{
             {146, Druh::PrebytecnySloupec}, {142, Druh::ChybejiciSloupec}, {148, Druh::ChybejiciOmezeni},
             {140, Druh::PrebytecneOmezeni}, {149, Druh::ZmeneneOmezeni},   {150, Druh::ZmeneneOmezeni},
             {147, Druh::ZapnutiOmezeni},    {151, Druh::ZapnutiOmezeni},   {17, Druh::ChybejiciIndex},
             {162, Druh::PrejmenovanyIndex}, {16, Druh::ZmenenyIndex}})
      p.emplace_back(plgHlaska(cislo), druh);
    return p;
  }();
  for (const auto& [text, druh] : popisy)
    if (popis == text) return druh;
  if (popis.find(u" -> ") != StringView::npos) return Druh::ZmenaTypu;  // "catalog type -> defined type"
  return std::nullopt;
}

using PoctyDruhu = std::array<size_t, minimalni::kDruhu>;

std::string Pocty(const PoctyDruhu& pocty) {
  std::string s;
  for (const size_t p : pocty) s += (s.empty() ? "" : " ") + std::to_string(p);
  return s;
}

// The inputs of one size and catalog case, built once per process (the two families and their
// repetitions share them), and whether the minimal comparison finds the engine's statements: as
// many of each kind, with and without texts, and the same texts, as many times each.
struct Vstupy {
  Definice definice;
  Katalog katalog;
  ScriptedSession session;
  std::string chyba;  // empty: both comparisons agree

  Vstupy(int n, bool cizi) : definice(n), katalog(VytvorKatalog(definice, cizi)) {
    std::vector<String> engine;
    PoctyDruhu poctyEnginu{};
    {
      Tx tx(Ostrel(&session), definice.schema);
      Porovnej(tx, katalog);
      engine = tx.XSLTexty();
      for (const TplgTabulkaZmen& t : tx.SL_Tab())
        for (const TplgKlicZmen& k : t.Klice)
          for (const TplgPopisZmeny& p : k.Popisy) {
            const auto druh = DruhPopisu(p.Popis);
            if (!druh) {
              chyba = "the engine describes a change the minimal comparison has no kind for";
              return;
            }
            poctyEnginu[static_cast<size_t>(*druh)] += p.Prikazy.size();
          }
    }
    const int32_t verze = Ostrel(&session).GetSqlServerVersion();
    const auto porovnej = [&](bool texty, std::vector<String>* sql) {
      PoctyDruhu pocty{};
      minimalni::Porovnani porovnani(definice.schema, verze, texty);
      for (const minimalni::Zmena& z :
           porovnani.Porovnej(katalog.sloupce, katalog.klice, katalog.cizi, katalog.omezeni, katalog.indexy)) {
        ++pocty[static_cast<size_t>(z.Typ)];
        if (sql != nullptr) sql->emplace_back(z.Sql);
      }
      return pocty;
    };
    std::vector<String> minimalni;
    const PoctyDruhu sTexty = porovnej(true, &minimalni);
    const PoctyDruhu bezTextu = porovnej(false, nullptr);
    std::sort(engine.begin(), engine.end());
    std::sort(minimalni.begin(), minimalni.end());
    if (sTexty != poctyEnginu || bezTextu != poctyEnginu)
      chyba = "the minimal comparison finds other kinds of statements than the engine (" + Pocty(sTexty) + " and " +
              Pocty(bezTextu) + " against " + Pocty(poctyEnginu) + ")";
    else if (engine != minimalni)
      chyba = "the minimal comparison finds other statements than the engine";
  }
};

Vstupy& VstupyPro(int n, bool cizi) {
  static std::map<std::pair<int, bool>, std::unique_ptr<Vstupy>> vstupy;
  auto& v = vstupy[{n, cizi}];
  if (!v) v = std::make_unique<Vstupy>(n, cizi);
  return *v;
}

std::string Popisek(bool cizi) {
  return std::string(cizi ? "catalog shares nothing" : "catalog matches but 1%") +
         (kTeplaHalda ? "" : ", heap trimmed");
}

void Porovnani(benchmark::State& state) {
  const bool cizi = state.range(1) != 0;
  Vstupy& v = VstupyPro(static_cast<int>(state.range(0)), cizi);
  if (!v.chyba.empty()) {
    state.SkipWithError(v.chyba.c_str());
    return;
  }
  size_t prikazu = 0;
  for (auto _ : state) prikazu = JednoPorovnani(v.session, v.definice, v.katalog);
  state.counters["tables"] = static_cast<double>(state.range(0));
  state.counters["statements"] = static_cast<double>(prikazu);
  state.SetLabel(Popisek(cizi));
}

void Minimalni(benchmark::State& state) {
  const bool cizi = state.range(1) != 0;
  const bool texty = state.range(2) != 0;
  Vstupy& v = VstupyPro(static_cast<int>(state.range(0)), cizi);
  if (!v.chyba.empty()) {
    state.SkipWithError(v.chyba.c_str());
    return;
  }
  const int32_t verze = Ostrel(&v.session).GetSqlServerVersion();
  size_t zmen = 0;
  for (auto _ : state) zmen = JednoMinimalni(v.definice, v.katalog, verze, texty);
  state.counters["tables"] = static_cast<double>(state.range(0));
  state.counters["statements"] = static_cast<double>(zmen);
  state.SetLabel(Popisek(cizi) + (texty ? ", with texts" : ", no texts"));
}

// Each size and catalog case: the engine, then the minimal comparison without and with texts, so
// that the three run next to each other (and, with --benchmark_enable_random_interleaving, their
// repetitions mixed). Short by default: this program is built with the test suite, not run by it.
const bool kZaregistrovano = [] {
  for (const int n : {100, 1000, 10000}) {
    for (const int cizi : {0, 1}) {
      DelkaBehu(benchmark::RegisterBenchmark("Porovnani", Porovnani)
                ->Args({n, cizi})
                ->ArgNames({"tables", "disjoint"})
                ->Unit(benchmark::kMillisecond),
                0.2);
      for (const int texty : {0, 1})
        DelkaBehu(benchmark::RegisterBenchmark("Minimalni", Minimalni)
                  ->Args({n, cizi, texty})
                  ->ArgNames({"tables", "disjoint", "texts"})
                  ->Unit(benchmark::kMillisecond),
                  0.2);
    }
  }
  return true;
}();

}  // namespace
