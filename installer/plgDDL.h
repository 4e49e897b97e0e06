// DDL of the plug-in's tables: the comparable type texts of columns, the completion and naming of
// every table's constraint list, and the statement texts that create a table, add a column,
// grant rights, switch the database and re-enable a constraint; plus the readers that take a
// table or object name out of a trigger, procedure or function text.
//
// Everything here builds text; nothing talks to the database. The one exception to "never
// fails" is SlozTypSloupce with an identity text it does not know: that is a build error of the
// plug-in, shown in a message box captioned "Ladit" before the process ends. DoplnOmezeni applies
// the constraint rules of the self-check, which end the process on a broken rule.
//
// Generated names: prefix + "__" + table + "__" + columns joined by "__" (keys, indexes, foreign
// keys), "CK__" / "DF__" + table + "__" + column (checks and defaults of a column). The repair
// engine reads table and columns back from such names, so key and foreign-key names are never
// written by hand (the self-check refuses them).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "definitions/plgDefinice.h"
#include "definitions/plgType.h"
#include "rtl/String.h"
#include "rtl/StringList.h"

// Separator inside generated names; the reason column names may not contain "__".
inline constexpr StringView plgOddelovacJmena = u"__";

// Name prefix of a constraint kind: "PK", "UQ", "CK", "FK", "DF", "IX", "IC"; "!chyba!" for
// coChyba and anything out of range.
StringView plgPrefixOmezeni(TplgConstraint typ);
// Nullability text: "NOT NULL", "NULL"; "!chyba!" for nNic.
StringView plgTextNULL(TplgNULL null);

// --- Comparable type texts ---------------------------------------------------------------------

// The type text both sides of a column comparison go through, e.g. "NVARCHAR(30) NOT NULL",
// "INT IDENTITY(1,1) NOT NULL", "NUMERIC(19,6) NULL", "NVARCHAR(MAX) NULL". Character and binary
// types carry the length (-1 reads MAX), NUMERIC its precision and scale; a non-empty identity
// text must begin with "IDENTITY", else the process ends ("Ladit").
String SlozTypSloupce(StringView typ, StringView identita, StringView delka, bool nullable, StringView presnost,
                      StringView meritko);
// The type text of a defined column.
String TextTypuAtributu(const TplgAtributTabulky& atribut);
// The type text of a catalog column: its type name, identity flag, length in characters (-1 for
// MAX), precision, scale and nullability.
String TextTypuSloupce(StringView typ, bool identita, int delka, int presnost, int meritko, bool nullable);

// --- Constraint lists ----------------------------------------------------------------------------

// Completes one table's constraint list once: the own constraints first, then per column its key,
// check, foreign key and default; every unnamed entry is named. Checks starting with an operator
// or IN, BETWEEN, LIKE, NOT get the column name in front (in the column too). Later calls for the
// same table do nothing.
void DoplnOmezeniTabulky(TplgTabulkaDef& tabulka);
// DoplnOmezeniTabulky for every defined table, in index order.
void DoplnOmezeni(TplgDefinice& definice);
// The same on the process-wide definitions.
void DoplnOmezeni();

// --- Statements ------------------------------------------------------------------------------------

// CREATE TABLE of a table: stored columns with their inline defaults, computed columns after
// them, then primary keys, unique keys and checks. Foreign keys and indexes come later, from the
// repair engine. A missing definition gives the comment "/* TABULKA č.<index> NENI DEFINOVANA */".
String SkriptCreateTable(const TplgTabulkaDef* tabulka, int index);
String SkriptCreateTable(TplgTabulka tabulka);

// ALTER TABLE ... ADD of a missing stored column. With a server default the default is created
// with the column and its name goes into `pridavaneDefaulty` (so the default check does not add it
// again). A NOT NULL integer, decimal or text column without a default gets a temporary default
// that fills existing rows and is dropped in the same batch; other types get none.
String SkriptPridejSloupec(StringView tabulka, const TplgAtributTabulky& atribut, TStringList* pridavaneDefaulty);

// Object kinds of SkriptPrava.
inline constexpr int plgPravaProcedura = 0;
inline constexpr int plgPravaView = 1;
inline constexpr int plgPravaFunkce = 2;
// "GRANT ALL ON <name> TO PUBLIC" for procedures, views and functions; empty for other kinds.
String SkriptPrava(int druh, StringView jmeno);
// "USE [database]" with "]" doubled inside; empty for an empty name (then nothing is executed).
String SkriptUse(StringView databaze);
// ALTER TABLE ... WITH CHECK CHECK CONSTRAINT: enables the constraint and validates the rows.
String SkriptZapniOmezeni(StringView tabulka, StringView omezeni);

// --- Names read from texts ---------------------------------------------------------------------------
// The texts are read as one line (line breaks count as blanks). Results are upper-case without
// "[" and "]"; a text without the expected keyword gives an empty name.

// The table after the first " ON " of a trigger script.
String TabulkaTriggeru(StringView skript);
// The trigger name after "TRIGGER", without a leading "DBO.".
String JmenoTriggeru(StringView skript);

// A procedure or function name with its owner, e.g. "DBO.KEP_QD_REALIZUJ". When the text names no
// owner, Jmeno still begins with "DBO." and PoziceVlastnika is the position in the text (from 0)
// where "dbo." must be inserted.
struct TplgJmenoObjektu {
  String Jmeno;
  String JmenoPuvodni;  // the same in the text's letter case, "dbo." in front when it was missing
  std::optional<size_t> PoziceVlastnika;
};
// The name after "PROC..." (up to the next blank).
TplgJmenoObjektu JmenoProcedury(StringView text);
// The name after "FUNCTION" (up to the next "(").
TplgJmenoObjektu JmenoFunkce(StringView text);

// The same readers keeping the text's letter case, for statements that name the object.
String TabulkaTriggeruPuvodni(StringView skript);
String JmenoTriggeruPuvodni(StringView skript);

// --- Small text helpers shared by the installer ------------------------------------------------------

// A name as it may stand in a statement: unchanged when it is a regular identifier (letters,
// digits, "_", "@", "#", "$", not starting with a digit or "$"), else in "[...]" with "]" doubled.
// Catalog names go through it, so a strange name can never change what a statement does.
String plgJmenoSQL(StringView jmeno);
// The same without a copy for a regular identifier: the name itself, else the bracketed text
// written into `cil`.
StringView plgJmenoSQL(StringView jmeno, String& cil);
// The items of a comma list, each trimmed ("A, B" gives A and B; an empty text one empty item).
std::vector<String> plgRozdelCarkami(StringView text);
// Text that is safe inside a /* ... */ comment: every "*/" and "/*" is broken up.
String plgTextKomentare(StringView text);
