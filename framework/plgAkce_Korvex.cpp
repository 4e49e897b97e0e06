// The maker's browse-action class: the framework's class plus the global settings.
#include "framework/plgAkce_Korvex.h"

#include "framework/PomFunkPlg.h"

TplgAkcePrehledu_Korvex::TplgAkcePrehledu_Korvex(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TplgAkcePrehledu(ostrel, browse, editor) {
  HGlob().NactiHGlob(ostrel);
}

TplgAkcePrehledu_Korvex::TplgAkcePrehledu_Korvex(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TplgAkcePrehledu_Korvex(ostrel, bZadny, definice.EditorClass) {}
