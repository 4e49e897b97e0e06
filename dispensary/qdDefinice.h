// The dispensary's definitions: its five tables with their columns, constraints, before-delete
// scripts and trigger, the eleven browses over their views, the browse folder, the 95 links, the
// commands on eight host browses, the six host attributes and the three stored procedures. The
// framework prepares and checks them (definitions/plgDefinice.h); nothing here is ever changed.
#pragma once

#include <array>
#include <cstdint>

#include "definitions/plgDefinice.h"
#include "definitions/plgType.h"

// The row of the message table that carries the dispensary's message number `cislo`
// (5050000 and up): messages are cited by number, as the texts of the dispensary are known.
constexpr TplgTxt qdHlaska(uint32_t cislo) {
  return static_cast<TplgTxt>(plgPosledniHlaskaFrameworku + 1 + (cislo - plgPrvniCisloHlaskyVydejny));
}

// The definition tables, indexed by their enumerations (or by position for the open-ended ones,
// whose slot 0 is the reserved empty record).
extern const TplgTabulkaDef* const GqdTabulky[tPosledni + 1];
extern const TplgVychoziNastaveniBrowse GqdPrehledy[bPosledni + 1];
extern const TplgSoudekDef GqdSoudky[sdPosledni + 1];
extern const TplgExtAkceDef GqdExtAkce[9];
extern const TplgExterniAtribut GqdExtAtributy[7];
extern const std::array<TplgVztahDef, 96> GqdVazby;
extern const TplgUlozenaProcedura GqdProcedury[4];

// The whole set, with the plug-in's table prefix, identifier and version.
const TplgSadaDefinic& qdSadaDefinic();
