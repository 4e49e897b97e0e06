// Browse actions of the dispensary's documents.
#include "dispensary/dmQDDoklady.h"

#include "dispensary/qdDefinice.h"

namespace {

// Hot keys: virtual-key code plus modifier bits.
constexpr int32_t kShiftF11 = 0x2000 | 0x7A;
constexpr int32_t kF12 = 0x7B;
constexpr int32_t kCtrlF12 = 0x4000 | 0x7B;

constexpr TdmQDDokladyVarianta kVydej{
    .GUIDRealizace = u"{1433F315-8D7B-4D39-8C5B-7A31E6B78134}",
    .GUIDPrehledPolozek = u"{CE8E773B-543A-4A71-9D98-A61DF29CFF15}",
    .GUIDDokumenty = u"{D071B53E-80C9-4CDE-BA1B-82512792DAAC}",
    .GUIDGenerVydDoSpotery = u"{EAF0841E-605E-4CEC-93B2-30D080A1ED54}",
    .GUIDVydejkaOZ = u"{765320C2-403A-4739-8B08-71BF0525AB24}",
};

constexpr TdmQDDokladyVarianta kPrijem{
    .GUIDRealizace = u"{5501673A-CE7C-4DB4-A6CF-D3E9B99C04AA}",
    .GUIDPrehledPolozek = u"{2F7C73B9-A335-459C-ADB9-67BFBA096B5C}",
    .GUIDDokumenty = u"{A3700CF6-AAF8-4103-8179-12ECC2BFC307}",
    .GUIDGenerVydDoSpotery = u"{FBB72821-D999-4515-BA38-452BD0F0DF6F}",
    .GUIDVydejkaOZ = u"{CDCF2020-7741-4FC3-A220-0305E2B6D507}",
};

}  // namespace

TdmQDDoklady::TdmQDDoklady(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor,
                           const TdmQDDokladyVarianta& varianta)
    : TplgAkcePrehledu_Korvex(ostrel, browse, editor) {
  const String podmenu = plgHlaska(qdHlaska(5050029));
  const auto pridej = [&](StringView nazevSys, const String& nazev, int32_t hotKey, StringView guid) {
    PridejAkci(nazevSys, nazev, true, u"", kzpNikdy, hotKey, podmenu, guid, {});
  };
  pridej(u"Realizace", plgHlaska(qdHlaska(5050030)), kShiftF11, varianta.GUIDRealizace);
  pridej(u"PrehledPolozek", plgHlaska(qdHlaska(5050031)), kF12, varianta.GUIDPrehledPolozek);
  pridej(u"Dokumenty", plgHlaska(qdHlaska(5050158)), 0, varianta.GUIDDokumenty);
  pridej(u"GenerVydDoSpotery", u"-" + plgHlaska(qdHlaska(5050114)), 0, varianta.GUIDGenerVydDoSpotery);
  pridej(u"VydejkaOZ", plgHlaska(qdHlaska(5050032)), kCtrlF12, varianta.GUIDVydejkaOZ);
}

TdmQDDokladyVydej::TdmQDDokladyVydej(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmQDDoklady(ostrel, browse, editor, kVydej) {}

TdmQDDokladyVydej::TdmQDDokladyVydej(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmQDDokladyVydej(ostrel, bZadny, definice.EditorClass) {}

TdmQDDokladyPrijem::TdmQDDokladyPrijem(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmQDDoklady(ostrel, browse, editor, kPrijem) {}

TdmQDDokladyPrijem::TdmQDDokladyPrijem(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmQDDokladyPrijem(ostrel, bZadny, definice.EditorClass) {}
