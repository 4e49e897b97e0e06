// Browse actions that the dispensary places on host browses.
#include "dispensary/dmQDCiselniky.h"

#include "dispensary/qdDefinice.h"
#include "dispensary/uPomFunkQD.h"

namespace {

// TdmCisZam: host browse 86 employees.
constexpr TdmNaradiCiselnikuDef kCisZam{
    .GUIDPohybyNaradi = u"{DF82C62D-78FB-44E4-85FF-7B9210E81588}",
    .GUIDZapujceneNaradi = u"{DC3B044C-054A-4299-AFAA-751E1BDE8065}",
    .PohybyAktualni =
        u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohyby.IDDoklad and D.IDZam=:ID)",
    .PohybyOznacene =
        u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohyby.IDDoklad and D.IDZam in(%s))",
    .ZapujceneAktualni =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D where "
        u"D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.IDZam=:ID)",
    .ZapujceneOznacene =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D where "
        u"D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.IDZam in (%s))",
};

// TdmCisOrg: host browse 1 organizations.
constexpr TdmNaradiCiselnikuDef kCisOrg{
    .GUIDPohybyNaradi = u"{C0A0D196-F9F9-4A4B-B9EA-DA6D23EE7789}",
    .GUIDZapujceneNaradi = u"{232CD10D-E053-4FE2-AA6B-50FA307BE7DC}",
    .PohybyAktualni =
        u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohyby.IDDoklad and D.IDOrg=:ID)",
    .PohybyOznacene =
        u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohyby.IDDoklad and D.IDOrg in(%s))",
    .ZapujceneAktualni =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D where "
        u"D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.IDOrg=:ID)",
    .ZapujceneOznacene =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D where "
        u"D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.IDOrg in (%s))",
};

// TdmCPraco: host browse 11022 work centres.
constexpr TdmNaradiCiselnikuDef kCPraco{
    .GUIDPohybyNaradi = u"{68D50882-0C9E-4036-A235-48E9EDEA8613}",
    .GUIDZapujceneNaradi = u"{0777245F-2720-48CA-93E1-D460290DDB2C}",
    .PohybyAktualni =
        u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohyby.IDDoklad and D.IDPrac=:ID)",
    .PohybyOznacene =
        u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohyby.IDDoklad and D.IDPrac in(%s))",
    .ZapujceneAktualni =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D where "
        u"D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.IDPrac=:ID)",
    .ZapujceneOznacene =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D where "
        u"D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.IDPrac in (%s))",
};

// TdmVyrOper: host browse 11051 production operations.
constexpr TdmNaradiCiselnikuDef kVyrOper{
    .GUIDPohybyNaradi = u"{DA2E2F5A-B863-47D8-9E9D-190BB7DF1969}",
    .GUIDZapujceneNaradi = u"{A23F15DD-9FEC-449C-86BE-64448913178E}",
    .PohybyAktualni =
        u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohyby.IDDoklad and "
        u"D.Operace_IDPrikaz=:IDPrikaz and D.Operace_Doklad=:Doklad and D.Operace_Alt=:Alt)",
    .PohybyOznacene =
        u"exists(select * from KTabQDDoklady D inner join TabPrPostup PrP ON "
        u"(PrP.IDPrikaz=D.Operace_IDPrikaz AND PrP.Doklad=D.Operace_Doklad AND PrP.Alt=D.Operace_Alt "
        u"AND PrP.IDOdchylkyDo IS NULL) where D.ID=hvw_QDPohyby.IDDoklad and PrP.ID in (%s))",
    .ZapujceneAktualni =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D where "
        u"D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.Operace_IDPrikaz=:IDPrikaz and "
        u"D.Operace_Doklad=:Doklad and D.Operace_Alt=:Alt)",
    .ZapujceneOznacene =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D inner join "
        u"TabPrPostup PrP ON (PrP.IDPrikaz=D.Operace_IDPrikaz AND PrP.Doklad=D.Operace_Doklad AND "
        u"PrP.Alt=D.Operace_Alt AND PrP.IDOdchylkyDo IS NULL) where "
        u"D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and PrP.ID in (%s))",
};

// TdmStavSkladu: host browse 8 stock items.
constexpr TdmNaradiCiselnikuDef kStavSkladu{
    .GUIDPohybyNaradi = u"{7BB59238-B896-45BF-B076-3D449FE8DCBF}",
    .GUIDZapujceneNaradi = u"{001E89EE-CE59-42D3-A913-B30DEAEF21E7}",
    .PohybyAktualni =
        u"hvw_QDPohyby.IDStavSkladu=:ID",
    .PohybyOznacene =
        u"hvw_QDPohyby.IDStavSkladu in(%s)",
    .ZapujceneAktualni =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0 and hvw_QDPohybyVydejRO.IDStavSkladu=:ID",
    .ZapujceneOznacene =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0   and hvw_QDPohybyVydejRO.IDStavSkladu in (%s)",
};

// TdmZakazka: host browse 59 orders.
constexpr TdmNaradiCiselnikuDef kZakazka{
    .GUIDPohybyNaradi = u"{CB96DC56-81C0-4A98-A47E-0B97D832C0E4}",
    .GUIDZapujceneNaradi = u"{361EA54A-C798-49A6-8211-B49D5CEAECDE}",
    .PohybyAktualni =
        u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohyby.IDDoklad and D.IDZakazka=:ID)",
    .PohybyOznacene =
        u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohyby.IDDoklad and D.IDZakazka "
        u"in(%s))",
    .ZapujceneAktualni =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D where "
        u"D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.IDZakazka=:ID)",
    .ZapujceneOznacene =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D where "
        u"D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.IDZakazka in (%s))",
};

// TdmStrom: host browse 4 warehouses and cost centres.
constexpr TdmNaradiCiselnikuDef kStrom{
    .GUIDPohybyNaradi = u"{11DCD856-832E-4737-B910-0B54B3E59993}",
    .GUIDZapujceneNaradi = u"{17304637-9609-4C5D-9C15-D0B664E678E1}",
    .PohybyAktualni =
        u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohyby.IDDoklad and "
        u"D.CisloStrediska=(SELECT X.Cislo FROM TabStrom X WHERE X.ID=:ID))",
    .PohybyOznacene =
        u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohyby.IDDoklad and D.CisloStrediska "
        u"in (SELECT X.Cislo FROM TabStrom X WHERE X.ID in (%s)))",
    .ZapujceneAktualni =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D where "
        u"D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.CisloStrediska=(SELECT X.Cislo "
        u"FROM TabStrom X WHERE X.ID=:ID))",
    .ZapujceneOznacene =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D where "
        u"D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.CisloStrediska in (SELECT "
        u"X.Cislo FROM TabStrom X WHERE X.ID in (%s)))",
};

// TdmPrikaz: host browse 11011 production orders.
constexpr TdmNaradiCiselnikuDef kPrikaz{
    .GUIDPohybyNaradi = u"{29D5CE0E-3AFB-4D1E-BDAB-1A6F310FF82D}",
    .GUIDZapujceneNaradi = u"{05C5D3F2-3CB5-4741-977F-DC13A715CCEC}",
    .PohybyAktualni =
        u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohyby.IDDoklad and "
        u"D.Operace_IDPrikaz=:ID)",
    .PohybyOznacene =
        u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohyby.IDDoklad and "
        u"D.Operace_IDPrikaz in (%s))",
    .ZapujceneAktualni =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D where "
        u"D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.Operace_IDPrikaz=:ID)",
    .ZapujceneOznacene =
        u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and "
        u"hvw_QDPohybyVydejRO.spotreba=0 and exists(select * from KTabQDDoklady D where "
        u"D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and D.Operace_IDPrikaz in (%s))",
};

}  // namespace

// Registers two actions that share one submenu text. Each action takes its GUID from def. When
// run, each opens a dispensary browse filtered by def's condition for the current record and def's
// condition for the marked records. The lambdas capture this and read FDef only when they run, so
// an action works through this object's FDef and FOstrel.
TdmNaradiCiselniku::TdmNaradiCiselniku(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor,
                                       const TdmNaradiCiselnikuDef& def)
    : TplgAkcePrehledu_Korvex(ostrel, browse, editor), FDef(def) {
  // The text is resolved once through qdHlaska and plgHlaska and passed to both PridejAkci calls,
  // so the two actions get the same podmenu value.
  const String podmenu = plgHlaska(qdHlaska(5050029));
  // Opens bQDPohyby. PohybyAktualni is a condition on named parameters such as :ID. PohybyOznacene
  // carries an in(%s) slot for a list of IDs.
  PridejAkci(u"PohybyNaradi", plgHlaska(qdHlaska(5050027)), true, u"", kzpNikdy, 0, podmenu, def.GUIDPohybyNaradi,
             [this] { Otevri(bQDPohyby, FDef.PohybyAktualni, FDef.PohybyOznacene); });
  // Opens bQDPohybyVydejRO. Its conditions keep only rows whose Mnozstvi exceeds MnozstviVracene
  // and whose spotreba is 0: 5 issued with 3 returned stays listed, while 5 with 5 drops out.
  // Every set except kStavSkladu also requires realizovano=1 on the document.
  PridejAkci(u"zapujceneNaradi", plgHlaska(qdHlaska(5050028)), true, u"", kzpNikdy, 0, podmenu,
             def.GUIDZapujceneNaradi,
             [this] { Otevri(bQDPohybyVydejRO, FDef.ZapujceneAktualni, FDef.ZapujceneOznacene); });
}

// Shared by both actions; only the target browse and the two condition texts differ between them.
void TdmNaradiCiselniku::Otevri(TplgBrowse prehled, StringView aktualni, StringView oznacene) {
  // The browse number comes from a callback rather than being computed here. CisloPrehleduVydejny
  // therefore runs with whatever FOstrel() and Definice() give when OtevriSouvisejiciPrehled
  // invokes it.
  OtevriSouvisejiciPrehled(
      FOstrel(), [this, prehled] { return CisloPrehleduVydejny(FOstrel(), Definice(), prehled); }, aktualni, oznacene);
}

// Documents match through D.IDZam: equal to :ID for one record, or inside the marked list.
TdmCisZam::TdmCisZam(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor, kCisZam) {}
// The TplgExtAkceDef form takes only EditorClass from the definition and binds no browse, passing
// bZadny. Every class below follows the same pattern.
TdmCisZam::TdmCisZam(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmCisZam(ostrel, bZadny, definice.EditorClass) {}

// Same shape as the employee set, but documents match through D.IDOrg.
TdmCisOrg::TdmCisOrg(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor, kCisOrg) {}
TdmCisOrg::TdmCisOrg(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmCisOrg(ostrel, bZadny, definice.EditorClass) {}

// Documents match through D.IDPrac.
TdmCPraco::TdmCPraco(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor, kCPraco) {}
TdmCPraco::TdmCPraco(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmCPraco(ostrel, bZadny, definice.EditorClass) {}

// One record is matched on three columns: :IDPrikaz, :Doklad and :Alt against Operace_IDPrikaz,
// Operace_Doklad and Operace_Alt. Marked records instead join TabPrPostup on those three columns
// and keep only rows with IDOdchylkyDo NULL. PrP.ID is then compared with the list.
TdmVyrOper::TdmVyrOper(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor, kVyrOper) {}
TdmVyrOper::TdmVyrOper(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmVyrOper(ostrel, bZadny, definice.EditorClass) {}

// These conditions filter the view's own IDStavSkladu column with no KTabQDDoklady subquery. The
// lent condition here is the only one that does not test realizovano.
TdmStavSkladu::TdmStavSkladu(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor, kStavSkladu) {}
TdmStavSkladu::TdmStavSkladu(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmStavSkladu(ostrel, bZadny, definice.EditorClass) {}

// Documents match through D.IDZakazka, by :ID or by the marked list.
TdmZakazka::TdmZakazka(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor, kZakazka) {}
TdmZakazka::TdmZakazka(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmZakazka(ostrel, bZadny, definice.EditorClass) {}

// The ID is translated before matching: TabStrom.Cislo of that row is compared with
// D.CisloStrediska. For example, ID 12 with Cislo 100 picks the documents whose CisloStrediska is
// 100.
TdmStrom::TdmStrom(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor, kStrom) {}
TdmStrom::TdmStrom(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmStrom(ostrel, bZadny, definice.EditorClass) {}

// Only D.Operace_IDPrikaz is matched, so documents of any Doklad and Alt under that value count.
// The operation set also pins Doklad and Alt.
TdmPrikaz::TdmPrikaz(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor)
    : TdmNaradiCiselniku(ostrel, browse, editor, kPrikaz) {}
TdmPrikaz::TdmPrikaz(const Ostrel& ostrel, const TplgExtAkceDef& definice)
    : TdmPrikaz(ostrel, bZadny, definice.EditorClass) {}
