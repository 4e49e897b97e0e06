// plgOdstraneni: the batches that remove the plug-in's own objects from a database, built from its
// definitions. The plug-in answers the host's uninstallation command only with a message (it does
// not remove itself), so these batches are how an administrator takes its objects out of a
// database: the ostrel program writes them as a script to review and run. The plug-in never runs
// them.
//
// What goes, in the order the objects' dependencies allow:
// 1. the browse views (every browse that has a view in the database);
// 2. the stored procedures;
// 3. the triggers: those of the plug-in's tables and those it put on host tables;
// 4. the foreign keys of its tables, so that no table is referenced when the tables go;
// 5. its tables, with every row in them (their keys, defaults, checks and indexes go with them);
// 6. the user functions, last, as a computed column or a check of a table may use one.
// Temporary tables ("#...") and tables the installer never creates (dtNeinstalovat) are not the
// plug-in's to drop. Every definition counts, whatever its legislation, once per name: the script
// does not know which legislation the database has, and every batch first asks whether its
// object exists, so a batch for an object the database lacks does nothing and the script may run
// on a partly installed database, or again.
//
// Names go into statements through plgJmenoSQL and into the existence tests as N'' literals, so
// no name can change what a batch does. An object of another database than the host's (the
// Databaze of a table, procedure or function) is dropped there: its batch runs through that
// database's sp_executesql.
#pragma once

#include <vector>

#include "definitions/plgDefinice.h"
#include "rtl/String.h"

// The kinds of objects, in the order their batches run.
enum class TplgDruhOdstraneni { Pohled, Procedura, Trigger, CiziKlic, Tabulka, Funkce };

struct TplgDavkaOdstraneni {
  TplgDruhOdstraneni Druh;
  String Objekt;  // the object as the batch names it, e.g. "dbo.KTabQDDoklady"
  String Davka;   // one batch: the existence test and the DROP
};

// The batches in the order they run. Completes the tables' constraint lists first (DoplnOmezeni),
// as the foreign keys are dropped by their generated names.
std::vector<TplgDavkaOdstraneni> plgDavkyOdstraneni(TplgDefinice& definice);

// The attributes the plug-in registered on host tables (not those on its own browses), as
// "Table.Name": registration rows of the host that the batches leave, and whose expressions may
// read the plug-in's tables.
std::vector<String> plgAtributyHostitele(const TplgDefinice& definice);
