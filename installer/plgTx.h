// The schema check-and-repair engine: compares what the definitions describe with the SQL Server
// catalog of each database the plug-in uses, and collects the statements that would bring the
// database into line. Nothing is executed while comparing.
//
// Pipeline: the catalog readers (plgKatalog.h) give plain lists; Tx compares them with the
// definitions and records every change twice, as plain data a window can walk:
// - the table tree SL_Tab(): table -> key (column, constraint, index, or "$TRIGGER$" + trigger)
//   -> description -> statements, and the object tree SL_UProc(): procedure or function ->
//   description -> statements. Nodes keep the order in which they were first recorded; names are
//   matched without regard to case. A description usually holds one statement; the same change
//   recorded twice (duplicate definitions) holds both.
// - the ordered script XSL(): every statement once, in execution order. Each statement has an Id
//   (recording order, from 1); the tree's descriptions list the Ids of their statements (texts by
//   Prikaz(id)), so a window can tell which statement belongs to which node even when two
//   statements have the same text. A change without a statement is in both with an empty text
//   (or, when switching databases, a bare USE).
// A large plan (tens of thousands of statements) is recorded without an allocation per change:
// texts go into blocks of a pool, the tree is kept as index-linked records, and the nested SL_Tab()
// and SL_UProc() lists are built from them when first asked for. The statement texts handed out
// (Prikaz, XSL) are views into the pool, valid as long as the Tx.
// Execution order of the script: forced column drops (newest first), drops of superfluous
// constraints, triggers and columns (newest first), adds and alters in recording order, then
// computed columns, triggers, procedures and functions in recording order.
//
// One Tx serves one block of installation steps. The installation window creates it with the
// session, sets the current database and the switching flag, and per database the database under
// test; it runs the steps (each reads the catalog once and compares), then Konec hands the plan to
// the alteration window. Column comparison state is per table and is closed by SetTabulka(nullptr).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "definitions/plgDefinice.h"
#include "definitions/plgType.h"
#include "installer/plgKatalog.h"
#include "ostrel/Ostrel.h"
#include "rtl/String.h"
#include "rtl/StringList.h"

// --- The definitions the engine compares ----------------------------------------------------------

// What the engine reads from the definitions: the tables (constraint lists completed by
// DoplnOmezeni), host triggers, procedures and functions, the table prefix and the identifier.
// Pointers into definitions that outlive the engine.
struct TplgDefiniceSchematu {
  std::vector<const TplgTabulkaDef*> Tabulky{};
  std::vector<const TplgExterniTrigger*> ExtTriggery{};
  std::vector<const TplgUlozenaProcedura*> Procedury{};
  std::vector<const TplgUzivatelskaFunkce*> Funkce{};
  String PrefixTabulek{};
  String Identifikator{};
};
TplgDefiniceSchematu plgDefiniceSchematu(const TplgDefinice& definice);
// The process-wide definitions.
TplgDefiniceSchematu plgDefiniceSchematu();

// The plug-in's tables of one database: the definitions and their names as a comma list of
// Unicode SQL literals for the catalog queries (empty when there are none).
struct TplgTabulkyDatabaze {
  std::vector<const TplgTabulkaDef*> Tabulky{};
  String Where{};
};
TplgTabulkyDatabaze plgTabulkyDatabaze(const TplgDefiniceSchematu& definice, StringView aktDB, StringView testDB);

// Missing tables: their names and the statements that create them (every CREATE TABLE, then the
// AfterCreateTable texts), for the alteration window of their own. One catalog query.
struct TplgChybejiciTabulky {
  std::vector<String> Tabulky{};
  std::vector<String> Skript{};
};
TplgChybejiciTabulky plgChybejiciTabulky(const Ostrel& session, const TplgTabulkyDatabaze& tabulky);

// --- The plan ---------------------------------------------------------------------------------------

// One statement of the script.
struct TplgPrikaz {
  int Id = 0;  // recording order, from 1
  StringView Sql{};  // as it runs: wrapped for the database when switching; empty does nothing.
                     // A view into the plan: valid as long as the Tx.
};
struct TplgPopisZmeny {
  String Popis{};
  std::vector<int> Prikazy{};  // Ids of its statements (Tx::Prikaz)
};
struct TplgKlicZmen {
  String Klic{};
  std::vector<TplgPopisZmeny> Popisy{};
};
struct TplgTabulkaZmen {
  String Tabulka{};
  std::vector<TplgKlicZmen> Klice{};
};
struct TplgObjektZmen {
  String Objekt{};
  std::vector<TplgPopisZmeny> Popisy{};
};

// Key prefix of a trigger in the table tree; description prefix of a rights statement.
inline constexpr StringView plgKlicTriggeru = u"$TRIGGER$";
inline constexpr StringView plgPopisPrav = u"$PRAVA$";
// The table a constraint is shown under when the catalog does not say which table owns it.
inline constexpr StringView plgNeznamaTabulka = u"??????";

// Where PridejDoSL_Tab places a statement in the script.
enum TplgPridat : int {
  pridatDoprostred = 0,  // adds and alters, in recording order
  pridatNaZacatek = 1,   // drops of superfluous objects: before the adds, newest first
  pridatNaKonec = 2,     // computed columns and triggers: after everything, in recording order
  pridatUplneNaZacatek = 3,  // column drops that must run before everything, newest first
};

// --- Comparison helpers --------------------------------------------------------------------------------

// A generated constraint name read back: prefix (upper-case, two characters), table and the
// column list (joined by ","). Pieces that are not there are empty.
struct TplgJmenoOmezeni {
  String Prefix{};
  String Tabulka{};
  String Sloupce{};
};
TplgJmenoOmezeni plgCtiJmenoOmezeni(StringView jmeno);

// Catalog expression against definition expression. Texts equal ignoring case match. Below SQL
// Server 2005 (0x09000000) nothing else does; from 2005 on every ",0)" leaves the catalog text and
// blanks, "(", ")", "[" and "]" leave both before comparing ignoring case.
bool plgShodneVyrazy(StringView katalog, StringView definice, int32_t verzeServeru);
// A check's catalog text against its definition (both upper-case), by ShodneVyrazy and then by the
// form of the definition (IN list, BETWEEN, other). `sloupec`: the column list read from the name.
bool plgShodnyCheck(StringView katalog, StringView definice, StringView sloupec, int32_t verzeServeru);
// A stored text for comparison: from its first "CREATE" (any case), lines joined by CR LF, trailing
// line breaks and blanks removed.
String plgNormalizovanyText(StringView text);

// Hashed look-up of names compared as SameText compares them (ASCII letters without regard to
// case), without an upper-case copy of the name looked up.
struct TplgHashJmena {
  using is_transparent = void;
  size_t operator()(StringView jmeno) const;
};
struct TplgStejneJmeno {
  using is_transparent = void;
  bool operator()(StringView a, StringView b) const { return SameText(a, b); }
};
template <class Jmeno, class T>
using TplgPodleJmena = std::unordered_map<Jmeno, T, TplgHashJmena, TplgStejneJmeno>;

// A 32-bit hash well mixed in its low bits; a name's such hash as SameText compares names.
inline uint32_t plgPromichanyHash(uint64_t h) { return static_cast<uint32_t>((h * 0x9E3779B97F4A7C15ull) >> 32); }
uint32_t plgHashJmena(StringView jmeno);

// Positions of the caller's records by hash, with open addressing: a look-up reads one short
// array of slots and only the records whose hash matches, instead of a node per entry. The caller
// keeps the records and inserts each key once (looks it up first).
class TplgRejstrikPozic {
 public:
  // The position whose hash is `hash` and that `stejne(position)` accepts; -1 when none.
  template <class F>
  int32_t Najdi(uint32_t hash, F stejne) const {
    if (sloty_.empty()) return -1;
    for (size_t i = hash & maska_;; i = (i + 1) & maska_) {
      const Slot& s = sloty_[i];
      if (s.Pozice == 0) return -1;
      if (s.Hash == hash && stejne(s.Pozice - 1)) return s.Pozice - 1;
    }
  }
  bool Prazdny() const { return pocet_ == 0; }
  // Room for `pocet` positions without growing.
  void Rezervuj(size_t pocet) {
    size_t slotu = 64;
    while (slotu < 2 * pocet) slotu *= 2;
    if (slotu > sloty_.size()) Zvetsi(slotu);
  }
  void Vloz(uint32_t hash, int32_t pozice) {
    if ((pocet_ + 1) * 2 > sloty_.size()) Zvetsi();
    VlozDo(hash, pozice + 1);
    ++pocet_;
  }
  // The position Najdi finds; when there is none, `nova` is inserted and answered.
  template <class F>
  int32_t NajdiNeboVloz(uint32_t hash, int32_t nova, F stejne) {
    const int32_t pozice = Najdi(hash, stejne);
    if (pozice >= 0) return pozice;
    Vloz(hash, nova);
    return nova;
  }

 private:
  struct Slot {
    uint32_t Hash = 0;
    int32_t Pozice = 0;  // position + 1; 0: empty
  };
  void VlozDo(uint32_t hash, int32_t pozice) {
    size_t i = hash & maska_;
    while (sloty_[i].Pozice != 0) i = (i + 1) & maska_;
    sloty_[i] = {hash, pozice};
  }
  void Zvetsi(size_t slotu = 0) {
    std::vector<Slot> stare = std::move(sloty_);
    sloty_.assign(std::max<size_t>({64, stare.size() * 2, slotu}), Slot{});
    maska_ = sloty_.size() - 1;
    for (const Slot& s : stare)
      if (s.Pozice != 0) VlozDo(s.Hash, s.Pozice);
  }

  std::vector<Slot> sloty_;
  size_t maska_ = 0;
  size_t pocet_ = 0;
};

// --- The engine ------------------------------------------------------------------------------------------

// A statement template of the engine (plgTx.cpp).
class TplgSablona;

class Tx {
 public:
  // The window that shows and runs the plan; answers whether the user confirmed and it ran.
  using TplgOknoZmen = std::function<bool(const Tx&)>;

  explicit Tx(const Ostrel& session);  // the process-wide definitions
  Tx(const Ostrel& session, TplgDefiniceSchematu definice);
  Tx(const Tx&) = delete;
  Tx& operator=(const Tx&) = delete;
  ~Tx();

  // --- Setup. FPrepinat: more than one database takes part, so every statement is wrapped as
  // "USE [test database]\rEXEC(N'statement')".
  void SetAktDB(String aktDB);
  void SetPrepinat(bool prepinat) { FPrepinat = prepinat; }
  void SetTestDB(String testDB);
  const String& AktDB() const { return FAktDB; }
  const String& TestDB() const { return FTestDB; }
  bool Prepinat() const { return FPrepinat; }

  // --- Steps: each reads the catalog of the database under test once and compares. The table
  // steps do nothing when the database holds none of the plug-in's tables; procedures and
  // functions when none of them belongs to the database.
  void ZkontrolujSloupce();
  void ZkontrolujKlice();
  void ZkontrolujDefaultyAChecky();
  void ZkontrolujCiziKlice();
  void ZkontrolujTriggery();
  void ZkontrolujIndexy();
  void ZkontrolujProcedury();
  void ZkontrolujFunkce();
  // The applicable tables of the database under test.
  TplgTabulkyDatabaze TabulkyTestDB() const;

  // --- Comparisons of catalog lists the caller has read.
  // Columns: stored and computed rows (each ordered by table); per table SetTabulka, its stored
  // then its computed columns, and at the end SetTabulka(nullptr).
  void KontrolujSloupce(const std::vector<TplgKatalogSloupec>& ulozene, const std::vector<TplgKatalogSloupec>& pocitane);
  // Closes the previous table (records its missing columns) and starts the given one (nullptr:
  // none; a catalog table without a definition compares nothing).
  void SetTabulka(const TplgTabulkaDef* tabulka);
  void SetTabulka(TplgTabulka tabulka);
  // One catalog column of the current table.
  void Kontrola(const TplgKatalogSloupec& sloupec);
  void KontrolujOmezeni_PK_UQ(const TplgKatalogKlicu& SLdatabaze);
  void KontrolujOmezeni_FK(const TplgKatalogCizichKlicu& SLdatabaze);
  void KontrolujDefaultyChecky(const TplgKatalogOmezeni& SLdatabaze);
  void KontrolujTriggers(const std::vector<TplgKatalogTextu>& SLdatabaze);
  void KontrolujIndex(const TplgKatalogIndexu& SLdatabaze);
  void KontrolujUlozeneProcedury(const std::vector<TplgKatalogTextu>& SLdatabaze);
  void KontrolujUzivatelskeFunkce(const std::vector<TplgKatalogTextu>& SLdatabaze);

  // --- Recording.
  void PridejDoSL_Tab(StringView ATab, StringView AAtr, StringView AText, StringView ASQL, int Pridat);
  // Appended to the script (after everything recorded so far).
  void PridejDoSL_UProc(StringView AUProc, StringView AText, StringView ASQL);

  // --- The plan. The trees are built on the first request after a recording; a reference stays
  // valid until the tree is asked for again after a recording.
  const std::vector<TplgTabulkaZmen>& SL_Tab() const;
  const std::vector<TplgObjektZmen>& SL_UProc() const;
  // A recorded statement by its Id (1..PocetPrikazu()); throws std::out_of_range for another Id.
  TplgPrikaz Prikaz(int id) const;
  // The script in execution order.
  std::vector<TplgPrikaz> XSL() const;
  // The same as Ids, without copying the texts.
  std::vector<int> PoradiXSL() const;
  // Just the texts, in execution order.
  std::vector<String> XSLTexty() const;
  int PocetPrikazu() const;
  int IndexZacatek() const;
  int IndexKonec() const;
  const TStringList& PridavaneDefaultySL() const { return PridavaneDefaulty_; }

  // Shows the plan in the alteration window when the script holds a statement and answers its
  // verdict; an empty script answers true without showing anything. `bylZobrazen` tells which.
  bool Konec(const TplgOknoZmen& okno, bool* bylZobrazen = nullptr) const;

 private:
  struct Klic;  // a key or constraint of a definition
  // A missing key or constraint, added by the statement its name's prefix (one of the two given,
  // as Prefix gives them) calls for; another prefix is recorded without a statement.
  void ChybejiciOmezeni(const Klic& k, uint32_t prvniPrefix, uint32_t druhyPrefix);
  struct Trigger;
  struct Objekt;

  // The applicable tables of the database under test with their constraints by kind, gathered in
  // one pass over the definitions when a step first needs them (see plgTx.cpp).
  struct Platne;
  const Platne& PlatneDefinice();
  void ZapomenPlatne();
  String Zabal(StringView sql) const;
  // A statement to record: a text, or one of the engine's templates with its arguments, which is
  // filled in straight into the plan. Lives within the call that records it.
  struct Sql {
    Sql(StringView text) : Text(text) {}       // NOLINT(google-explicit-constructor)
    Sql(const String& text) : Text(text) {}    // NOLINT(google-explicit-constructor)
    Sql(const char16_t* text) : Text(text) {}  // NOLINT(google-explicit-constructor)
    Sql(const TplgSablona& sablona, std::initializer_list<StringView> argumenty)
        : Sablona(&sablona), Argumenty(argumenty) {}
    StringView Text{};
    const TplgSablona* Sablona = nullptr;
    std::initializer_list<StringView> Argumenty{};
  };
  // Records a statement with its description (an index of the plan's); gives its Id.
  int Zaznamenej(StringView sql, int32_t popis);
  [[gnu::always_inline]] inline int ZaznamenejSql(const Sql& sql, int32_t popis);
  // What a caller knows of the table it records a change for, which spares the plan looking the
  // name up: the table's position in definice_.Tabulky, or the plgHashJmena of its name; and
  // whether the table's and the key's names are the definitions' own texts, which outlive the
  // plan (then it refers to them instead of copying them).
  struct KdeTabulka {
    static constexpr int32_t kNevime = -1;       // Definice not known
    static constexpr int32_t kBezDefinice = -2;  // Definice: none has the name
    int32_t Definice = kNevime;
    std::optional<uint32_t> Hash{};
    bool StalaJmena = false;
    int32_t VPlanu = -1;  // the plan's table, when the caller has found it already
  };
  // Records a change described by a framework text, or by a text.
  void PridejZmenu(StringView ATab, StringView AAtr, TplgTxt popis, const Sql& sql, int Pridat, const KdeTabulka& kde);
  void PridejZmenu(StringView ATab, StringView AAtr, TplgTxt popis, const Sql& sql, int Pridat);
  void PridejZmenu(StringView ATab, StringView AAtr, StringView AText, const Sql& sql, int Pridat);
  // Files a recorded statement under the table and key, and places it in the script.
  [[gnu::always_inline]] inline void Zarad(StringView ATab, StringView AAtr, int prikaz, int Pridat,
                                           const KdeTabulka& kde);
  const String& Text(TplgTxt cislo);
  int32_t VerzeServeru();
  // The definition's spelling of a table name; the name itself for a table it does not know.
  StringView JmenoTabulky(StringView jmeno);
  // A table name's definition (the position in definice_.Tabulky of the first table of the name,
  // or KdeTabulka::kBezDefinice) and its table in the plan (-1 when none yet). `hash`: the name's
  // plgHashJmena when known, and set here when an index is used.
  struct NalezTabulky {
    int32_t Definice;
    int32_t VPlanu;
  };
  NalezTabulky NajdiJmeno(StringView jmeno, std::optional<uint32_t>& hash);
  // A new table of the plan for a definition, or for a name no definition has.
  int32_t TabulkaDefinice(StringView jmeno, int32_t definice, std::optional<uint32_t>& hash, bool staly);
  int32_t TabulkaBezDefinice(StringView jmeno, std::optional<uint32_t>& hash, bool staly);
  // Whether the defined tables (those there are) come in strictly ascending name order, so
  // each has a name of its own; poradiDefinic_ then lists their positions.
  bool DefiniceVzestupne();
  // The plan's table for a change (see KdeTabulka) that no table of the plan answers by its
  // definition's position yet.
  int32_t TabulkaPlanu(StringView jmeno, KdeTabulka kde);
  void PridejSloupceTabulky(const TplgTabulkaDef& tabulka);
  // Kontrola of the catalog rows [od, po) of the current table.
  void KontrolujBeh(const std::vector<TplgKatalogSloupec>& radky, size_t od, size_t po);
  std::optional<size_t> NajdiAtribut(StringView jmeno);
  // No two attributes of FTabulka share a name (worked out once per table).
  bool JmenaAtributuRuzna() { return jmenaAtributuRuzna_ >= 0 ? jmenaAtributuRuzna_ > 0 : SpocitejJmenaAtributuRuzna(); }
  bool SpocitejJmenaAtributuRuzna();
  bool ShodnyVypocet(StringView katalog, StringView definice);
  void ZmenaSloupce(const TplgAtributTabulky& atribut, const TplgKatalogSloupec& sloupec);
  void Prebytecne(StringView tabulka, StringView jmeno);
  bool ShodaDefaultuNeboChecku(const Klic& d, const TplgPolozkaKatalogu<TPomConstraintObject>& c);
  void KontrolujObjekty(const std::vector<TplgKatalogTextu>& SLdatabaze, bool funkce);
  std::vector<Objekt> DefiniceObjektu(bool funkce) const;

  Ostrel FOstrel;
  TplgDefiniceSchematu definice_;
  // Tables by name: the definitions' (their position, the first of a name) and the plan's that no
  // definition has (definice_.Tabulky.size() + their number); built when many look-ups need it.
  std::optional<TplgRejstrikPozic> tabulkyPodleJmena_;
  std::vector<int32_t> tabulkyBezDefinice_;  // the plan's tables no definition has
  int8_t definiceVzestupne_ = -1;  // DefiniceVzestupne: 1 yes, 0 no, -1 not known yet
  std::vector<int32_t> poradiDefinic_;
  size_t hledaniDefinic_ = 0;  // look-ups by name so far
  std::unique_ptr<Platne> platne_;
  String FAktDB{};
  String FTestDB{};
  bool FPrepinat = false;
  std::optional<int32_t> verzeServeru_;

  // Column comparison of the current table: the attribute found for each position.
  const TplgTabulkaDef* FTabulka = nullptr;
  std::vector<bool> FPole{};
  size_t nalezenych_ = 0;  // attributes found (FPole set)
  TplgPodleJmena<StringView, size_t> atributyPodleJmena_;  // built on the first column out of order
  size_t dalsiAtribut_ = 0;
  int8_t jmenaAtributuRuzna_ = -1;  // JmenaAtributuRuzna: 1 yes, 0 no, -1 not known yet

  TStringList PridavaneDefaulty_;
  // The recorded plan: texts, statements and tree records (plgTx.cpp describes them).
  struct Plan;
  std::unique_ptr<Plan> plan_;
  // The nested trees, built from the plan on request and dropped by the next recording.
  mutable std::optional<std::vector<TplgTabulkaZmen>> FSL_Tab{};
  mutable std::optional<std::vector<TplgObjektZmen>> FSL_UProc{};
  mutable int stromTabPri_ = -1;    // PocetPrikazu() when FSL_Tab was built
  mutable int stromUProcPri_ = -1;  // and FSL_UProc
  // Descriptions by text number, read once.
  std::unordered_map<TplgTxt, String> popisy_;
};
