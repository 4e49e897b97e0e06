// plgQuery: the one-record memory dataset of a record edit.
//
// A browse action loads the record it edits (or prepares a new one) into a TplgQuery, connects it
// to the editor through a data source and builds its INSERT or UPDATE batch from the fields. The
// dataset is the platform's memory dataset (vcl/MemData.h) with one addition: SetModified, so
// that the framework can clear the modified flag after its own writes and only the user's edits
// count.
//
// Edit-session marker: while a command runs, the dataset's Tag carries the edit mode in its low
// byte, RezimOprava (an existing record) or RezimNovaVeta (a new record), and the value 1 in bits
// 8 to 15 (BlokovanoJinymUzivatelem) when another user holds the record's editor lock.
#pragma once

#include <cstdint>

#include "vcl/MemData.h"

inline constexpr intptr_t RezimOprava = 0x55;
inline constexpr intptr_t RezimNovaVeta = 0xAA;
inline constexpr intptr_t BlokovanoJinymUzivatelem = 0x100;

class TplgQuery : public TMemData {
 public:
  explicit TplgQuery(TComponent* owner) : TMemData(owner) {}

  void SetModified(bool value) { TMemData::SetModified(value); }

  // The mode in the low byte of Tag (RezimOprava, RezimNovaVeta or 0).
  intptr_t Rezim() const { return Tag() & 0xFF; }
  bool NovaVeta() const { return Rezim() == RezimNovaVeta; }
  // Bits 8 to 15 of Tag hold the value 1.
  bool Blokovano() const { return ((Tag() >> 8) & 0xFF) == 1; }
};
