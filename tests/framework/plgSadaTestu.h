// A prepared definition set of a framework test's own: its tables, browses and commands on host
// browses, every other definition table holding only its empty record, and the plug-in identity
// of the table prefix KTab. The caller keeps the set (a function-local static) for the process.
#pragma once

#include <memory>
#include <span>

#include "definitions/plgDefinice.h"
#include "definitions/plgType.h"

namespace sada_testu {

inline const TplgSoudekDef kSoudky[] = {{}};
inline const TplgExtAkceDef kExtAkce[] = {{}};
inline const TplgExterniAtribut kExtAtributy[] = {{}};
inline const TplgExterniTrigger kExtTriggery[] = {{}};
inline const TplgVztahDef kVazby[] = {{}};
inline const TplgZmenovySkript kSkripty[] = {{}};
inline const TplgUlozenaProcedura kProcedury[] = {{}};
inline const TplgUzivatelskaFunkce kFunkce[] = {{}};

inline std::unique_ptr<TplgDefinice> Priprav(std::span<const TplgTabulkaDef* const> tabulky,
                                             std::span<const TplgVychoziNastaveniBrowse> prehledy,
                                             std::span<const TplgExtAkceDef> extAkce = kExtAkce) {
  auto definice =
      std::make_unique<TplgDefinice>(TplgSadaDefinic{.Tabulky = tabulky,
                                                     .Prehledy = prehledy,
                                                     .Soudky = kSoudky,
                                                     .ExtAkce = extAkce,
                                                     .ExtAtributy = kExtAtributy,
                                                     .ExtTriggery = kExtTriggery,
                                                     .Vazby = kVazby,
                                                     .ZmenoveSkripty = kSkripty,
                                                     .Procedury = kProcedury,
                                                     .Funkce = kFunkce,
                                                     .Identita = {.PrefixTabulek = u"KTab", .Verze = 0x20020250301}});
  definice->Priprav();
  return definice;
}

}  // namespace sada_testu
