// Browse actions that the dispensary places on host browses.
#include "dispensary/dmQDCiselniky.h"

#include "dispensary/qdDefinice.h"

TdmNaradiCiselniku::TdmNaradiCiselniku(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor,
                                       const TdmNaradiCiselnikuGUID& guid)
    : TplgAkcePrehledu_Korvex(ostrel, browse, editor) {
  const String podmenu = plgHlaska(qdHlaska(5050029));
  PridejAkci(u"PohybyNaradi", plgHlaska(qdHlaska(5050027)), true, u"", kzpNikdy, 0, podmenu, guid.PohybyNaradi, {});
  PridejAkci(u"zapujceneNaradi", plgHlaska(qdHlaska(5050028)), true, u"", kzpNikdy, 0, podmenu, guid.ZapujceneNaradi,
             {});
}

TdmCisZam::TdmCisZam(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor,
                         {u"{DF82C62D-78FB-44E4-85FF-7B9210E81588}", u"{DC3B044C-054A-4299-AFAA-751E1BDE8065}"}) {}
TdmCisZam::TdmCisZam(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmCisZam(ostrel, bZadny, definice.EditorClass) {}

TdmCisOrg::TdmCisOrg(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor,
                         {u"{C0A0D196-F9F9-4A4B-B9EA-DA6D23EE7789}", u"{232CD10D-E053-4FE2-AA6B-50FA307BE7DC}"}) {}
TdmCisOrg::TdmCisOrg(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmCisOrg(ostrel, bZadny, definice.EditorClass) {}

TdmCPraco::TdmCPraco(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor,
                         {u"{68D50882-0C9E-4036-A235-48E9EDEA8613}", u"{0777245F-2720-48CA-93E1-D460290DDB2C}"}) {}
TdmCPraco::TdmCPraco(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmCPraco(ostrel, bZadny, definice.EditorClass) {}

TdmVyrOper::TdmVyrOper(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor,
                         {u"{DA2E2F5A-B863-47D8-9E9D-190BB7DF1969}", u"{A23F15DD-9FEC-449C-86BE-64448913178E}"}) {}
TdmVyrOper::TdmVyrOper(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmVyrOper(ostrel, bZadny, definice.EditorClass) {}

TdmStavSkladu::TdmStavSkladu(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor,
                         {u"{7BB59238-B896-45BF-B076-3D449FE8DCBF}", u"{001E89EE-CE59-42D3-A913-B30DEAEF21E7}"}) {}
TdmStavSkladu::TdmStavSkladu(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmStavSkladu(ostrel, bZadny, definice.EditorClass) {}

TdmZakazka::TdmZakazka(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor,
                         {u"{CB96DC56-81C0-4A98-A47E-0B97D832C0E4}", u"{361EA54A-C798-49A6-8211-B49D5CEAECDE}"}) {}
TdmZakazka::TdmZakazka(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmZakazka(ostrel, bZadny, definice.EditorClass) {}

TdmStrom::TdmStrom(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor,
                         {u"{11DCD856-832E-4737-B910-0B54B3E59993}", u"{17304637-9609-4C5D-9C15-D0B664E678E1}"}) {}
TdmStrom::TdmStrom(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmStrom(ostrel, bZadny, definice.EditorClass) {}

TdmPrikaz::TdmPrikaz(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor,
                         {u"{29D5CE0E-3AFB-4D1E-BDAB-1A6F310FF82D}", u"{05C5D3F2-3CB5-4741-977F-DC13A715CCEC}"}) {}
TdmPrikaz::TdmPrikaz(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmPrikaz(ostrel, bZadny, definice.EditorClass) {}
