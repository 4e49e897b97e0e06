// The self-check of the definitions: the framework's rules that hand-written definition tables
// must keep before anything carries them into a customer's database.
//
// A broken rule is a build error of the plug-in, never a user's: plgChybaDefinice shows the
// rule's message in a system message box captioned "Chyba" and ends the process at once. No
// exception is raised and no later rule runs. Every function here returns only when its rules
// hold.
//
// - KontrolaDefinic(sada): the main pass over a written set (messages, tables, folders, browses,
//   actions on host browses, host attributes, host triggers, links, change scripts, procedures
//   and functions), in that order.
// - The column, inheritance, browse-name and link-name rules run inside the preparation and the
//   text resolution (plgDefinice.h), through the plgKontrola* functions below.
// - The constraint, trigger-name, procedure-name and action-GUID rules run where the installer
//   and the action framework use a definition.
#pragma once

#include <set>

#include "definitions/plgDefinice.h"
#include "definitions/plgType.h"
#include "rtl/String.h"

// Shows the message (caption "Chyba", one OK button) and ends the process.
[[noreturn]] void plgChybaDefinice(StringView zprava);

// The main pass over a written definition set.
void KontrolaDefinic(const TplgSadaDefinic& sada);

// --- Rules of the preparation and the text resolution -------------------------------------

// A table with an ancestor: the ancestor comes earlier and is not the table itself.
void plgKontrolaPredka(const TplgTabulkaDef& tabulka, int index);
// An inherited column may not be the ancestor's "ID" or "BlokovaniEditoru".
void plgKontrolaZdedenehoAtributu(const TplgAtributTabulky& atribut, const TplgTabulkaDef& dedic);
// One column of a table after its defaults; poradi counts from 1.
void plgKontrolaAtributu(const TplgAtributTabulky& atribut, const TplgTabulkaDef& tabulka, int poradi);
// A table without dtBezID has an "ID" column.
void plgKontrolaAtributuID(const TplgTabulkaDef& tabulka, int index);
// A browse's resolved public name is at most 50 characters.
void plgKontrolaJmenaPrehledu(const TplgVychoziNastaveniBrowse& prehled);
// A link's resolved names exist for the directions it offers and are at most 100 characters.
void plgKontrolaNazvuVazby(const TplgVztahDef& vazba);

// --- Rules at the point of use ----------------------------------------------------------------

// A table's constraint list as the installer completes it: no DEFAULT, named CHECKs, at most one
// clustered index (the primary key counts as one), the fields each kind needs, and names only
// where they are not generated, with a known prefix.
void plgKontrolaConstraints(StringView tabulka, std::span<const TplgConstraintTabulky> constraints);
// A table trigger's name must not begin with "et_" (the naming of triggers on host tables).
void plgKontrolaJmenaTriggeru(StringView jmeno);
// The name of a procedure or function with its owner, as read from its text: "dbo." owner, a
// prefix ending in "_" and, unless the prefix is the host's (hp_, ep_), the plug-in identifier
// after it. Functions may not use the host's function prefix hf_.
void plgKontrolaJmenaProcedury(StringView jmenoSVlastnikem, StringView identifikator);
void plgKontrolaJmenaFunkce(StringView jmenoSVlastnikem, StringView identifikator);
// An action must not use the GUID by which the plug-in's registration is known to the host.
void plgKontrolaGUIDAkce(StringView guid);

// The action GUIDs of one registration run: each is unique across the run and a valid GUID.
class TplgKontrolaGUIDAkci {
 public:
  void Over(StringView guid, StringView jmenoAkce, StringView jmenoTridy);

 private:
  std::set<String> guidy_;  // upper-cased
};

// True for letters A-Z and a-z, digits and "_", not beginning with a digit (and not empty).
bool plgPlatnyIdentifikator(StringView text);
// The parser's message for a text that is not a GUID; empty when the text is a GUID.
String plgChybaGUID(StringView text);
