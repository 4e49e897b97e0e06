// Browse actions of the dispensary's document lines.
#include "dispensary/dmQDPohyby.h"

#include "dispensary/qdDefinice.h"

namespace {

constexpr int32_t kAltF2 = 0x8000 | 0x71;

}  // namespace

TdmQDPohyby::TdmQDPohyby(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TplgAkcePrehledu_Korvex(ostrel, browse, editor) {
  if (browse != bQDPohybyVydej) return;
  PridejAkci(u"ActionNovyPrikazOperace", plgHlaska(qdHlaska(5050170)), true, u"", kzpNikdy, kAltF2,
             plgHlaska(qdHlaska(5050029)), u"{1F3C4BB6-357B-4949-AC0E-CA3EAB407B4B}", {});
}

TdmQDPohyby::TdmQDPohyby(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmQDPohyby(ostrel, bZadny, definice.EditorClass) {}

TdmQDPohybyVydejRO::TdmQDPohybyVydejRO(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TplgAkcePrehledu_Korvex(ostrel, browse, editor) {
  PridejAkci(u"GenerovaniVratky", plgHlaska(qdHlaska(5050039)), true, u"", kzpNikdy, 0, plgHlaska(qdHlaska(5050029)),
             u"{169C53BF-CF05-46B2-9671-372BA2C7D826}", {});
}

TdmQDPohybyVydejRO::TdmQDPohybyVydejRO(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmQDPohybyVydejRO(ostrel, bZadny, definice.EditorClass) {}
