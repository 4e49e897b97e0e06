// A stand-in for the alteration window in the installer's tests: it records what each step hands
// it and, unless told to refuse, executes the script through the session in order, as the window
// does unattended. A failing statement makes it answer false, as the window's Cancel does.
#pragma once

#include <vector>

#include "installer/plgVerze.h"
#include "ostrel/Ostrel.h"
#include "rtl/Exceptions.h"
#include "rtl/String.h"

class ZaznamAlterace : public TplgAlterace {
 public:
  struct Volani {
    String titulek;
    std::vector<String> tabulky;
    std::vector<String> objekty;
    std::vector<String> skript;
  };

  explicit ZaznamAlterace(const Ostrel& session) : session_(session) {}

  bool Proved(StringView titulek, const std::vector<String>& tabulky, const std::vector<String>& objekty,
              std::vector<String>& skript) override {
    volani.push_back({String(titulek), tabulky, objekty, skript});
    if (odmitnout) return false;
    try {
      for (const String& prikaz : skript) session_.ExecSql(prikaz);
    } catch (const Exception&) {
      return false;
    }
    return true;
  }

  std::vector<Volani> volani;
  bool odmitnout = false;  // the user cancels the window

 private:
  Ostrel session_;
};
