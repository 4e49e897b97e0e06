// Browse actions of the dispensary's document series.
#include "dispensary/dmQDRady.h"

TdmQDRady::TdmQDRady(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TplgAkcePrehledu_Korvex(ostrel, browse, editor) {}

TdmQDRady::TdmQDRady(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmQDRady(ostrel, bZadny, definice.EditorClass) {}
