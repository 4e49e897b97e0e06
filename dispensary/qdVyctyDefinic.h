// The dispensary's members of the three enumerations through which the framework reaches the
// plug-in's own tables, browses and browse folders. The position of a member is the index of its
// definition (and, for browses, the plug-in browse number the actions use), so the order below
// is part of the contract: append only.
#pragma once

#include <cstdint>

// Plug-in tables. tZadna is "no table"; its slot holds no definition.
enum TplgTabulka : uint8_t {
  tZadna,
  tQDDoklady,
  tQDPohyby,
  tQDRady,
  tQDKonfigurace,
  tQDDokumenty,
};
inline constexpr TplgTabulka tPosledni = tQDDokumenty;

// Plug-in browses. bZadny is the reserved empty entry.
enum TplgBrowse : uint8_t {
  bZadny,
  bQDDoklady,
  bQDDokladyVydej,
  bQDDokladyPrijem,
  bQDRady,
  bQDPohybyVydej,
  bQDPohyby,
  bQDPohybyPrijem,
  bQDPohybyVydejRO,
  bQDPohybyPrijemRO,
  bQDKonfigurace,
  bQDDokumenty,
};
inline constexpr TplgBrowse bPosledni = bQDDokumenty;

// Browse folders. sdNeniVidet means "in no folder".
enum TplgSoudek : uint8_t {
  sdNeniVidet,
  sdBrenol,
};
inline constexpr TplgSoudek sdPosledni = sdBrenol;
