// Helpers of the schema engine's tests: a Tx over definitions the test writes, and catalog rows
// as SQL Server would answer them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/ScriptedSession.h"
#include "installer/plgDDL.h"
#include "installer/plgTx.h"

inline std::string U8(StringView s) { return ToUtf8(s); }

inline std::vector<std::string> U8(const std::vector<String>& texty) {
  std::vector<std::string> v;
  for (const String& t : texty) v.push_back(ToUtf8(t));
  return v;
}

// Definitions of the test's own: tables (their constraint lists completed as the installation
// does), host triggers, procedures and functions; and a Tx over them with a scripted session.
class TxSada {
 public:
  TxSada() { definice.PrefixTabulek = u"KTab"; }

  TplgTabulkaDef& Tabulka(TplgTabulkaDef t) {
    tabulky_.push_back(std::make_unique<TplgTabulkaDef>(std::move(t)));
    DoplnOmezeniTabulky(*tabulky_.back());
    definice.Tabulky.push_back(tabulky_.back().get());
    return *tabulky_.back();
  }
  void Procedura(TplgUlozenaProcedura p) {
    procedury_.push_back(std::make_unique<TplgUlozenaProcedura>(std::move(p)));
    definice.Procedury.push_back(procedury_.back().get());
  }
  void Funkce(TplgUzivatelskaFunkce f) {
    funkce_.push_back(std::make_unique<TplgUzivatelskaFunkce>(std::move(f)));
    definice.Funkce.push_back(funkce_.back().get());
  }
  void ExtTrigger(TplgExterniTrigger t) {
    triggery_.push_back(std::make_unique<TplgExterniTrigger>(std::move(t)));
    definice.ExtTriggery.push_back(triggery_.back().get());
  }

  // The engine, created on first use over the definitions given so far.
  Tx& T() {
    if (!tx_) tx_ = std::make_unique<Tx>(Ostrel(&session), definice);
    return *tx_;
  }
  std::vector<std::string> Skript() { return U8(T().XSLTexty()); }

  ScriptedSession session;
  TplgDefiniceSchematu definice;

 private:
  std::vector<std::unique_ptr<TplgTabulkaDef>> tabulky_;
  std::vector<std::unique_ptr<TplgUlozenaProcedura>> procedury_;
  std::vector<std::unique_ptr<TplgUzivatelskaFunkce>> funkce_;
  std::vector<std::unique_ptr<TplgExterniTrigger>> triggery_;
  std::unique_ptr<Tx> tx_;
};

// A stored column as syscolumns describes it.
inline TplgKatalogSloupec Sloupec(StringView tabulka, StringView jmeno, StringView typ, int delka, bool nullable,
                                  bool identita = false) {
  return {.Tabulka = String(tabulka),
          .Sloupec = String(jmeno),
          .Typ = String(typ),
          .Identita = identita,
          .Nullable = nullable,
          .Delka = delka,
          .Presnost = delka,
          .Meritko = 0};
}
inline TplgKatalogSloupec Pocitany(StringView tabulka, StringView jmeno, StringView typ, int delka, bool nullable,
                                   StringView vyraz) {
  TplgKatalogSloupec s = Sloupec(tabulka, jmeno, typ, delka, nullable);
  s.Pocitany = true;
  s.Vyraz = String(vyraz);
  return s;
}
