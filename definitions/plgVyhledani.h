// Look-ups over the prepared definitions: tables by index or name, browses by view name, columns
// by name or Table.Column, the sorted column list of a table, and the standard delete script of a
// table's record.
//
// Names compare without regard to case and the first match in index order wins. Nothing found
// answers nil, an empty text, tZadna or bZadny; callers test for them. Each look-up reads the
// process-wide definitions unless it is given a TplgDefinice of its own.
#pragma once

#include "definitions/plgDefinice.h"
#include "definitions/plgType.h"
#include "rtl/String.h"
#include "rtl/StringList.h"

// A sorted, case-insensitive list of column names, each with its column definition attached.
using TplgSeznamAtributu = BasicStringList<const TplgAtributTabulky*>;

const TplgTabulkaDef* plgDefTabulky(TplgTabulka tabulka);
const TplgTabulkaDef* plgDefTabulky(const TplgDefinice& definice, TplgTabulka tabulka);
String plgJmenoTabulky(TplgTabulka tabulka);
String plgJmenoTabulky(const TplgDefinice& definice, TplgTabulka tabulka);
// The table whose system name is `jmeno`; tZadna when none or when the name is blank.
TplgTabulka plgNajdiTabulku(StringView jmeno);
TplgTabulka plgNajdiTabulku(const TplgDefinice& definice, StringView jmeno);
// The browse whose view is `jmeno`; bZadny when none or when the name is blank.
TplgBrowse plgPrehledPodleView(StringView jmeno);
TplgBrowse plgPrehledPodleView(const TplgDefinice& definice, StringView jmeno);
// The table's columns by name; empty for an undefined table.
TplgSeznamAtributu plgSeznamAtributu(TplgTabulka tabulka);
TplgSeznamAtributu plgSeznamAtributu(const TplgDefinice& definice, TplgTabulka tabulka);
// The first column of the table named `jmeno`.
const TplgAtributTabulky* plgAtributTabulky(TplgTabulka tabulka, StringView jmeno);
const TplgAtributTabulky* plgAtributTabulky(const TplgDefinice& definice, TplgTabulka tabulka, StringView jmeno);
// A column written Table.Column (split at the first "."); nil without a ".".
const TplgAtributTabulky* plgAtributPodleJmena(StringView tabulkaTeckaSloupec);
const TplgAtributTabulky* plgAtributPodleJmena(const TplgDefinice& definice, StringView tabulkaTeckaSloupec);

// The batch that deletes one record of the table. It keeps a "%s" where the record's ID goes,
// for the caller's second formatting. With sKontrolouBlokovani and a BlokovaniEditoru column it
// first refuses a record that an editor holds; with the table's TriggerBeforeDelete it runs that
// script in a transaction before the DELETE (the script may set @Mazat to 0 to keep the row).
String plgSkriptSmazani(TplgTabulka tabulka, bool sKontrolouBlokovani);
String plgSkriptSmazani(const TplgDefinice& definice, TplgTabulka tabulka, bool sKontrolouBlokovani);
