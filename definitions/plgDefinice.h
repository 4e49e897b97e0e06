// The plug-in's definitions as a whole: the set of definition tables as written (TplgSadaDefinic)
// and the working definitions prepared from it (TplgDefinice).
//
// A TplgSadaDefinic only points at constant tables; nothing ever writes through it. TplgDefinice
// copies the set once and then prepares the copy in place: inheritance of ancestor columns,
// standard-column defaults and neutral defaults (Priprav, once), and texts in the user's language
// (DoplnTexty, after each language change). Every rule the self-check (plgKontrolaDefinic.h)
// holds is enforced on the way; a broken rule ends the process.
//
// Indexing: the tables, browses and folders are indexed by their enumerations; slot 0 of the
// tables may be empty (then they are walked from 1), slot 0 of the browses and folders is the
// reserved empty entry. The other tables are walked from 1 until the accessor answers nil; their
// slot 0 is a mandatory empty record. Every accessor answers nil outside 0..last.
//
// The process-wide production definitions are plgDefinice(); the run calls KontrolaDefinic(),
// PripravDefinice() and DoplnTexty(session) on them (see the end of this header).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/plgHlasky.h"
#include "definitions/plgType.h"
#include "rtl/String.h"

class Ostrel;

// The configuration values the definitions are checked against.
struct TplgIdentitaPluginu {
  String PrefixTabulek{};  // every table name (except "#..." ones) begins with prefix + identifier
  String Identifikator{};  // may be empty
  uint64_t Verze = 0;    // the plug-in's own version; no change script may be newer
};

// The definition tables of one plug-in, as written.
struct TplgSadaDefinic {
  std::span<const TplgTabulkaDef* const> Tabulky{};  // by TplgTabulka; slot 0 may be nil
  std::span<const TplgVychoziNastaveniBrowse> Prehledy{};
  std::span<const TplgSoudekDef> Soudky{};
  std::span<const TplgExtAkceDef> ExtAkce{};
  std::span<const TplgExterniAtribut> ExtAtributy{};
  std::span<const TplgExterniTrigger> ExtTriggery{};
  std::span<const TplgVztahDef> Vazby{};
  std::span<const TplgZmenovySkript> ZmenoveSkripty{};
  std::span<const TplgUlozenaProcedura> Procedury{};
  std::span<const TplgUzivatelskaFunkce> Funkce{};
  std::span<const TplgHlaska> Hlasky{};
  TplgIdentitaPluginu Identita{};
};

// Where resolved texts come from: message rows in the user's language and the host's captions and
// conversions of its own columns (written Table.Column).
class TplgZdrojTextu {
 public:
  virtual ~TplgZdrojTextu() = default;
  virtual String Hlaska(TplgTxt index) const = 0;
  virtual String PopisAtributu(StringView tabulkaTeckaSloupec) const = 0;
  virtual String KonverzeAtributu(StringView tabulkaTeckaSloupec) const = 0;
};

class TplgDefinice {
 public:
  explicit TplgDefinice(const TplgSadaDefinic& sada);
  TplgDefinice(const TplgDefinice&) = delete;
  TplgDefinice& operator=(const TplgDefinice&) = delete;

  // The self-check of the written set; calls after the first do nothing.
  void Kontroluj();
  // Kontroluj, then inheritance, standard and neutral defaults with their rules. Calls after the
  // first do nothing.
  void Priprav();
  bool Pripraveno() const { return pripraveno_; }
  // Resolves the texts of tables, columns, browses, links and host attributes, then checks the
  // browse names and link names. Runs the preparation first when it has not run.
  void DoplnTexty(const TplgZdrojTextu& zdroj);

  const TplgSadaDefinic& Sada() const { return sada_; }
  const TplgIdentitaPluginu& Identita() const { return sada_.Identita; }

  // Tables: walked from PrvniTabulka() to PosledniTabulka().
  int PrvniTabulka() const;
  int PosledniTabulka() const { return static_cast<int>(tabulky_.size()) - 1; }
  const TplgTabulkaDef* Tabulka(int index) const;
  // The installer completes a table's constraint list once (and marks it); nothing else changes it.
  TplgTabulkaDef* TabulkaKDoplneni(int index);

  // Browses and folders: walked from 1 to the last.
  int PosledniPrehled() const { return static_cast<int>(prehledy_.size()) - 1; }
  const TplgVychoziNastaveniBrowse* Prehled(int index) const;
  int PosledniSoudek() const { return static_cast<int>(sada_.Soudky.size()) - 1; }
  const TplgSoudekDef* Soudek(int index) const;

  // The array tables: walked from 1 until nil.
  const TplgExtAkceDef* ExtAkce(int index) const;
  const TplgExterniAtribut* ExtAtribut(int index) const;
  const TplgExterniTrigger* ExtTrigger(int index) const;
  const TplgVztahDef* Vazba(int index) const;
  const TplgZmenovySkript* ZmenovySkript(int index) const;
  const TplgUlozenaProcedura* Procedura(int index) const;
  const TplgUzivatelskaFunkce* Funkce(int index) const;

 private:
  void PripravTabulku(int index);
  void ZdedAtributy(TplgTabulkaDef& tabulka, int index);

  TplgSadaDefinic sada_;
  std::vector<std::unique_ptr<TplgTabulkaDef>> tabulky_;
  std::vector<TplgVychoziNastaveniBrowse> prehledy_;
  std::vector<TplgExterniAtribut> extAtributy_;
  std::vector<TplgVztahDef> vazby_;
  bool zkontrolovano_ = false;
  bool pripraveno_ = false;
};

// --- The production definitions ---------------------------------------------------------

// The plug-in's own definitions, process-wide.
TplgDefinice& plgDefinice();

// The run applies the host settings in this order: KontrolaDefinic() and PripravDefinice() (each
// does its work once per process), then, whenever the user's languages differ from those of the
// last resolution and their translations are loaded, DoplnTexty(session).
void KontrolaDefinic();
void PripravDefinice();
void DoplnTexty(const Ostrel& session);
// Texts from the message table alone, without host captions (no session at hand).
void DoplnTexty();
