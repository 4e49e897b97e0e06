// TSpravceOstrelu: the registry of the host sessions whose runs are in progress.
//
// Every Run registers its session on entry and removes it on the way out, so the registry holds
// one entry per run in progress; a plug-in window that makes the host run another plug-in command
// adds a nested entry. Entries are appended and searched from the end, so the innermost run of a
// session wins. Sessions are matched by pointer identity when the caller holds the very
// interface, and by the host's session ID (GetSessionId) when it asks about a session it only
// knows through another one (an owner, a nested session).
//
// An entry holds a counted reference to its session and, not owned, the browse-action object
// currently bound to it. One process-wide instance (SpravceOstrelu); single-threaded, as the host.
#pragma once

#include <memory>
#include <vector>

#include "ostrel/Ostrel.h"

class TplgAkcePrehledu;

class TSpravceOstrelu {
 public:
  struct TJedenOstrel {
    Ostrel FOstrel;
    TplgAkcePrehledu* FAkce = nullptr;  // not owned
  };

  // Appends an entry for the session; a session that holds nothing is ignored.
  void PridejOstrel(const Ostrel& ostrel);
  // Removes the last entry of this very interface, releasing its reference; none: nothing.
  void OdeberOstrel(const Ostrel& ostrel);
  // Binds a browse-action object to the last entry of this very interface; none: nothing.
  void NastavAkce(const Ostrel& ostrel, TplgAkcePrehledu* akce);
  // The registered session with the session ID of the session's owner, searched from the end;
  // the owner itself when none is registered; nothing for a session that holds nothing.
  Ostrel VratVlastnika(const Ostrel& ostrel) const;
  // The action bound to the last entry with the session's session ID; null when none.
  TplgAkcePrehledu* VratAkcePrehledu(const Ostrel& ostrel) const;

  int Pocet() const { return static_cast<int>(FSeznam.size()); }

 private:
  TJedenOstrel* PosledniStejny(const Ostrel& ostrel);
  const TJedenOstrel* PosledniSeSessionId(int32_t sessionId) const;

  std::vector<std::unique_ptr<TJedenOstrel>> FSeznam;
};

// The process-wide registry.
TSpravceOstrelu& SpravceOstrelu();
