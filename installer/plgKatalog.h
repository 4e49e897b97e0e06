// The catalog side of the schema check: the SQL Server catalog queries of the installer and the
// readers that turn their answers into plain lists for the comparison (plgTx.h).
//
// Every reader sends exactly one query (the triggers: one per kind of table) for all the objects
// of one database; nothing is asked per object. Texts the server keeps in pieces (syscomments
// rows of up to 4000 characters, each read as two 2000-character halves ending in "|") are joined
// back in order.
//
// Catalog answers are outside input. A NULL where a name is required, or a value that is not the
// number it should be, raises an Exception whose text names the query and the object; a NULL
// owning table reads as empty (the comparison shows such a constraint under "??????"); a NULL text
// reads as empty. Nothing here reads outside the rows it was given. Between rows the window
// messages are served, so the installation window stays painted.
#pragma once

#include <vector>

#include "rtl/String.h"

class Ostrel;

// --- Query texts ---------------------------------------------------------------------------------
// `tabulky` is a comma list of Unicode SQL literals of table names (plgNStr).

// The plug-in's tables that exist (step "missing tables").
String plgDotazExistujiciTabulky(StringView tabulky);
// Stored or computed columns of the tables, ordered by table.
String plgDotazSloupcu(StringView tabulky, bool pocitane);
// Primary and unique keys with their owning tables.
String plgDotazKlicu(StringView tabulky);
// Foreign keys: disabled flag, name, referenced table, 16 referenced columns, owning table.
String plgDotazCizichKlicu(StringView tabulky);
// Defaults and checks: name, text, disabled flag, owning table.
String plgDotazDefaultuAChecku(StringView tabulky);
// Triggers of the plug-in's tables (hostitelske false: those not named "et_" + table...) or of the
// host's tables (true: only those named so).
String plgDotazTriggeru(StringView tabulky, bool hostitelske);
// Procedures or functions by name (`jmena`: literals of the names without owner).
String plgDotazProcedur(StringView jmena, bool funkce);
// Non-unique indexes of the tables whose name begins with `prefixTabulek`.
String plgDotazIndexu(StringView prefixTabulek);

// --- Catalog lists -------------------------------------------------------------------------------

// One column of a table.
struct TplgKatalogSloupec {
  String Tabulka{};
  String Sloupec{};
  String Typ{};         // systypes name, e.g. "nvarchar"
  bool Identita = false;
  bool Nullable = false;
  int Delka = 0;      // syscolumns.prec: characters for text types, -1 for MAX
  int Presnost = 0;   // syscolumns.xprec
  int Meritko = 0;    // syscolumns.scale
  bool Pocitany = false;
  String Vyraz{};       // a computed column's expression, trailing blanks kept
};

// A default or check as the catalog holds it.
class TPomConstraintObject {
 public:
  TPomConstraintObject(String vyraz, int blokovano, String vlastniTabulka)
      : FVyraz(std::move(vyraz)), FBlokovano(blokovano), FVlastniTabulka(std::move(vlastniTabulka)) {}
  const String& GetVyraz() const { return FVyraz; }
  int GetBlokovano() const { return FBlokovano; }  // 1: the constraint is disabled
  const String& GetVlastniTabulka() const { return FVlastniTabulka; }
  void PridejVyraz(StringView pokracovani) { FVyraz += pokracovani; }

 private:
  String FVyraz{};
  int FBlokovano;
  String FVlastniTabulka{};
};

// A foreign key as the catalog holds it. The referenced columns come as a blank-separated text
// and are kept as a comma list.
class TPomConstraintFKObject {
 public:
  TPomConstraintFKObject(String tabulka, StringView atributy, int blokovano, String vlastniTabulka);
  const String& GetTabulka() const { return FTabulka; }
  const String& GetAtributy() const { return FAtributy; }
  int GetBlokovano() const { return FBlokovano; }
  const String& GetVlastniTabulka() const { return FVlastniTabulka; }

 private:
  String FTabulka{};
  String FAtributy{};
  int FBlokovano;
  String FVlastniTabulka{};
};

// A non-unique index.
struct TIndexKontrola {
  String Jmeno{};
  String Atributy{};  // columns joined by ","
  bool Clustered = false;
};

// A catalog list: each object under its name (for indexes: under its table).
template <class T>
struct TplgPolozkaKatalogu {
  String Jmeno{};
  T Objekt;
};
using TplgKatalogKlicu = std::vector<TplgPolozkaKatalogu<String>>;  // key name -> owning table
using TplgKatalogCizichKlicu = std::vector<TplgPolozkaKatalogu<TPomConstraintFKObject>>;
using TplgKatalogOmezeni = std::vector<TplgPolozkaKatalogu<TPomConstraintObject>>;
using TplgKatalogIndexu = std::vector<TplgPolozkaKatalogu<TIndexKontrola>>;  // table -> index

// A trigger, procedure or function: its whole text as stored (not yet cut at "CREATE").
struct TplgKatalogTextu {
  int Id = 0;
  String Text{};
  bool Vypnuty = false;  // triggers: disabled
};

// --- Readers ---------------------------------------------------------------------------------------

std::vector<String> plgCtiExistujiciTabulky(const Ostrel& session, StringView tabulky);
std::vector<TplgKatalogSloupec> plgCtiSloupce(const Ostrel& session, StringView tabulky, bool pocitane);
TplgKatalogKlicu plgCtiKlice(const Ostrel& session, StringView tabulky);
TplgKatalogCizichKlicu plgCtiCiziKlice(const Ostrel& session, StringView tabulky);
// Rows of one name (a text longer than one catalog row) are joined in the order they came.
TplgKatalogOmezeni plgCtiDefaultyAChecky(const Ostrel& session, StringView tabulky);
std::vector<TplgKatalogTextu> plgCtiTriggery(const Ostrel& session, StringView tabulky, bool hostitelske);
std::vector<TplgKatalogTextu> plgCtiProcedury(const Ostrel& session, StringView jmena, bool funkce);
TplgKatalogIndexu plgCtiIndexy(const Ostrel& session, StringView prefixTabulek);
