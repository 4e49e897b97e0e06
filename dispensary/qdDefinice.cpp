// The dispensary's definition set: its tables and the reserved empty entries of the tables it
// does not use (no host triggers, no change scripts, no user functions).
#include "dispensary/qdDefinice.h"

#include "core/plgKonfig.h"
#include "core/plgMain.h"

namespace {

const TplgExterniTrigger kExtTriggery[1] = {{}};
const TplgZmenovySkript kZmenoveSkripty[1] = {{}};
const TplgUzivatelskaFunkce kFunkce[1] = {{}};

}  // namespace

const TplgSadaDefinic& qdSadaDefinic() {
  static const TplgSadaDefinic sada{
      .Tabulky = GqdTabulky,
      .Prehledy = GqdPrehledy,
      .Soudky = GqdSoudky,
      .ExtAkce = GqdExtAkce,
      .ExtAtributy = GqdExtAtributy,
      .ExtTriggery = kExtTriggery,
      .Vazby = GqdVazby,
      .ZmenoveSkripty = kZmenoveSkripty,
      .Procedury = GqdProcedury,
      .Funkce = kFunkce,
      .Hlasky = GplgHlasky,
      .Identita = {.PrefixTabulek = PluginKonfig().PluginPrefixTabulek(),
                   .Identifikator = PluginKonfig().PluginIdentifikator(),
                   .Verze = plgVerzePluginu},
  };
  return sada;
}
