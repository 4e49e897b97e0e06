// TSpravceOstrelu: last-in search over the entries of the runs in progress.
#include "core/plgSpravce.h"

#include <algorithm>

// A session that converts to false is never stored, so every entry holds a session. Adding the
// same interface twice appends a second entry with no action bound, which is how a nested run of
// one session gets its own entry.
void TSpravceOstrelu::PridejOstrel(const Ostrel& ostrel) {
  if (!ostrel) return;
  FSeznam.push_back(std::make_unique<TJedenOstrel>(TJedenOstrel{ostrel, nullptr}));
}

// Compares Raw() of each entry with the given one and walks from the end, so of several entries
// for the same interface the most recent one wins. Returns null when none matches.
TSpravceOstrelu::TJedenOstrel* TSpravceOstrelu::PosledniStejny(const Ostrel& ostrel) {
  const auto it = std::find_if(FSeznam.rbegin(), FSeznam.rend(),
                               [&](const auto& jeden) { return jeden->FOstrel.Raw() == ostrel.Raw(); });
  return it == FSeznam.rend() ? nullptr : it->get();
}

// Same search as PosledniStejny but by the host's session ID. Two different interfaces that report
// one ID therefore match, and again the most recent entry wins.
const TSpravceOstrelu::TJedenOstrel* TSpravceOstrelu::PosledniSeSessionId(int32_t sessionId) const {
  const auto it = std::find_if(FSeznam.rbegin(), FSeznam.rend(),
                               [&](const auto& jeden) { return jeden->FOstrel.GetSessionId() == sessionId; });
  return it == FSeznam.rend() ? nullptr : it->get();
}

// Erases only the entry PosledniStejny found, matched by its address. An earlier entry for the
// same interface stays, so the outer run of a nested session keeps its entry and its bound action.
void TSpravceOstrelu::OdeberOstrel(const Ostrel& ostrel) {
  if (!ostrel) return;
  const TJedenOstrel* jeden = PosledniStejny(ostrel);
  if (!jeden) return;
  std::erase_if(FSeznam, [&](const auto& prvek) { return prvek.get() == jeden; });
}

void TSpravceOstrelu::NastavAkce(const Ostrel& ostrel, TplgAkcePrehledu* akce) {
  if (!ostrel) return;
  if (TJedenOstrel* jeden = PosledniStejny(ostrel)) jeden->FAkce = akce;
}

// Example: the session's owner reports session ID 7 and an entry with ID 7 is registered. That
// entry's session is returned in place of the owner interface.
Ostrel TSpravceOstrelu::VratVlastnika(const Ostrel& ostrel) const {
  if (!ostrel) return {};
  const Ostrel vlastnik = ostrel.GetOwner();
  if (!vlastnik) return {};
  const TJedenOstrel* jeden = PosledniSeSessionId(vlastnik.GetSessionId());
  return jeden ? jeden->FOstrel : vlastnik;
}

TplgAkcePrehledu* TSpravceOstrelu::VratAkcePrehledu(const Ostrel& ostrel) const {
  if (!ostrel) return nullptr;
  const TJedenOstrel* jeden = PosledniSeSessionId(ostrel.GetSessionId());
  return jeden ? jeden->FAkce : nullptr;
}

// Function-local static: built on the first call and shared by every caller until the process
// ends.
TSpravceOstrelu& SpravceOstrelu() {
  static TSpravceOstrelu spravce;
  return spravce;
}
