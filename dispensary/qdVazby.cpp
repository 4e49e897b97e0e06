// The dispensary's 95 links from its views to host code lists and to each other. They follow two
// templates, one for the document views and one for the line views; each template is written
// for the loan views and its copies name their own views in place of those. Every link has a
// fixed GUID, which is its identity in the host, so the GUIDs are listed per view in link order.
#include <span>

#include "dispensary/qdDefinice.h"

namespace {

// The views each template is written for. ProKopii swaps these names for the copy's own, so every
// template string must spell its views exactly this way for a copy to be retargeted.
constexpr StringView kVzorDoklady = u"hvw_QDDokladyVydej";
constexpr StringView kVzorPohyby = u"hvw_QDPohybyVydej";

// One row of a template: the left-to-right direction and, when offered, the reverse one.
struct RadekSablony {
  // The system name of the left-to-right link. For return documents, SestavVazby skips the row
  // whose system name equals kJenNaZapujcce.
  const char16_t* NazevLPSys;
  uint32_t NazevLP;  // message number
  // The right-hand table or view. It also passes through ProKopii, so the Doklad row of the line
  // template points each line copy at its own document view.
  const char16_t* TabPStr;
  const char16_t* Join;
  // The defaults describe a one-way row: a one-to-one link, reverse message 0 (which Vazba turns
  // into an empty text) and no reverse type.
  TplgTypVztahu TypLP = tv11;
  const char16_t* NazevPLSys = u"";
  uint32_t NazevPL = 0;
  TplgTypVztahu TypPL = tvZadny;
};

// The document template, written for the loan documents; the return documents have no Prevzal
// and name their own reverse link of the attachments.
const RadekSablony kSablonaDokladu[] = {
    {u"RadaBrenolu", 5050075, u"hvw_QDRady", u"(hvw_QDRady.rada=hvw_QDDokladyVydej.rada)"},
    {u"Sklad", 5050081, u"TabStrom", u"(TabStrom.Cislo=hvw_QDDokladyVydej.CisloSkladu)"},
    {u"Organizace", 5050005, u"TabCisOrg", u"(TabCisOrg.ID=hvw_QDDokladyVydej.IDOrg)"},
    {u"Zakazka", 5050122, u"TabZakazka", u"(TabZakazka.ID=hvw_QDDokladyVydej.IDZakazka)"},
    {u"Stredisko", 5050015, u"TabStrom", u"(TabStrom.Cislo=hvw_QDDokladyVydej.CisloStrediska)"},
    {u"Pracoviste", 5050014, u"TabCPraco", u"(TabCPraco.ID=hvw_QDDokladyVydej.IDPrac)"},
    {u"VyrPrikaz", 5050155, u"TabPrikaz", u"(TabPrikaz.ID=hvw_QDDokladyVydej.Operace_IDPrikaz)"},
    {u"VyrOperace", 5050156, u"TabPrPostup", u"(TabPrPostup.IDPrikaz=hvw_QDDokladyVydej.Operace_IDPrikaz AND TabPrPostup.Doklad=hvw_QDDokladyVydej.Operace_Doklad AND TabPrPostup.Alt=hvw_QDDokladyVydej.Operace_Alt AND TabPrPostup.IDOdchylkyDo IS NULL)"},
    {u"Zamestnanec", 5050008, u"TabCisZam", u"(TabCisZam.ID=hvw_QDDokladyVydej.IDZam)"},
    {u"KontOsoba", 5050123, u"TabCisKOs", u"(TabCisKOs.ID=hvw_QDDokladyVydej.IDKontOs)"},
    {u"Prevzal", 5050171, u"TabCisZam", u"(TabCisZam.ID=hvw_QDDokladyVydej.Prevzal_IDZam)"},
    {u"DokladObehuZbozi", 5050144, u"TabDokladyZbozi", u"(TabDokladyZbozi.ID=hvw_QDDokladyVydej.IDDZ)"},
    {u"Dokumenty", 5050158, u"hvw_QDDokumenty", u"(hvw_QDDokumenty.IDDoklad=hvw_QDDokladyVydej.ID)", tv1N, u"ZapujckaNaradi", 5050012, tv11},
};
constexpr StringView kJenNaZapujcce = u"Prevzal";

// The line template, written for the loan lines and their document view.
const RadekSablony kSablonaPohybu[] = {
    {u"Doklad", 5050145, u"hvw_QDDokladyVydej", u"(hvw_QDDokladyVydej.ID=hvw_QDPohybyVydej.IDDoklad)", tv11, u"Polozky", 5050018, tv1N},
    {u"StavSkladu", 5050146, u"TabStavSkladu", u"(TabStavSkladu.ID=hvw_QDPohybyVydej.IDStavSkladu)"},
    {u"KartaZbozi", 5050147, u"TabKmenZbozi", u"(TabKmenZbozi.ID=(select SS.IDKmenZbozi from TabStavSkladu SS where SS.ID=hvw_QDPohybyVydej.IDStavSkladu))"},
    {u"Sklad", 5050081, u"TabStrom", u"(TabStrom.Cislo=(select SS.IDSklad from TabStavSkladu SS where SS.ID=hvw_QDPohybyVydej.IDStavSkladu))"},
    {u"PolozkaObehuZbozi", 5050148, u"TabPohybyZbozi", u"(TabPohybyZbozi.ID=hvw_QDPohybyVydej.IDPZ)"},
    {u"Organizace", 5050005, u"TabCisOrg", u"(TabCisOrg.ID=(select D.IDOrg from KTabQDDoklady D where D.ID=hvw_QDPohybyVydej.IDDoklad))"},
    {u"Zakazka", 5050122, u"TabZakazka", u"(TabZakazka.ID=(select D.IDZakazka from KTabQDDoklady D where D.ID=hvw_QDPohybyVydej.IDDoklad))"},
    {u"Stredisko", 5050015, u"TabStrom", u"(TabStrom.Cislo=(select D.CisloStrediska from KTabQDDoklady D where D.ID=hvw_QDPohybyVydej.IDDoklad))"},
    // The work-centre link of the line views is named Procoviste, that of the document views Pracoviste.
    {u"Procoviste", 5050014, u"TabCPraco", u"(TabCPraco.ID=(select D.IDPrac from KTabQDDoklady D where D.ID=hvw_QDPohybyVydej.IDDoklad))"},
    {u"VyrPrikaz", 5050155, u"TabPrikaz", u"(TabPrikaz.ID=(select D.Operace_IDPrikaz from KTabQDDoklady D where D.ID=hvw_QDPohybyVydej.IDDoklad))"},
    {u"VyrOperace", 5050156, u"TabPrPostup", u"(TabPrPostup.ID=(select PrP.ID from KTabQDDoklady D inner join TabPrPostup PrP ON (PrP.IDPrikaz=D.Operace_IDPrikaz AND PrP.Doklad=D.Operace_Doklad AND PrP.Alt=D.Operace_Alt AND PrP.IDOdchylkyDo IS NULL) where D.ID=hvw_QDPohybyVydej.IDDoklad))"},
    {u"Zamestnanec", 5050008, u"TabCisZam", u"(TabCisZam.ID=(select D.IDZam from KTabQDDoklady D where D.ID=hvw_QDPohybyVydej.IDDoklad))"},
    {u"KontOsoba", 5050123, u"TabCisKOs", u"(TabCisKOs.ID=(select D.IDKontOs from KTabQDDoklady D where D.ID=hvw_QDPohybyVydej.IDDoklad))"},
    {u"StavVyrobnihoCisla", 5050149, u"TabVyrCS", u"(TabVyrCS.ID=hvw_QDPohybyVydej.IDVyrCis)"},
};

// One copy of a template: the view it starts from, its document view and its links' GUIDs.
struct KopieSablony {
  // The GUID list is in the same order as these rows and needs one entry per row actually emitted.
  // For return documents that is one fewer, because Prevzal is skipped.
  std::span<const RadekSablony> Sablona;
  StringView View;
  // Left empty for a document copy, which tells ProKopii to replace only the document view name.
  // For a line copy, it replaces the template's reference to the loan documents.
  StringView ViewDokladu;
  std::span<const char16_t* const> GUIDy;
  // Set only on the return documents. It drops the Prevzal row and renames the reverse link of the
  // attachments.
  bool JeVratka = false;
};

const char16_t* const kGUIDyDokladyVydej[] = {
    u"{80236A7B-77E6-49FC-9A5D-FE874CF5E84C}", u"{26356895-2310-48E7-885C-4C2EE3BA2387}",
    u"{E97BB15D-EB1C-4511-81C4-CEDD89B236EA}", u"{A9B5C7D1-A122-4563-92A4-D57D37FB8DF2}",
    u"{BACB26CF-9D53-4A53-9B32-A5C72B8FE350}", u"{99057EC7-FEC0-4CCC-9F64-582BBCE83D20}",
    u"{FBE651AE-A946-497A-AE5B-BBF7CB602B4C}", u"{04029AA6-8058-42BE-9327-ED5CD4FADBF4}",
    u"{09F68379-9B9C-4543-BA6E-37F69DCB540F}", u"{C1FC4B49-E349-4D1A-ABC6-F66EDF4CBE9C}",
    u"{81EDEDCA-D794-474A-A367-20F81DE45DC7}", u"{12FD2F8E-719A-4591-9D7A-7D36B2D1EE2D}",
    u"{8C5A9588-9DFE-4CB1-B6D7-3997459D8CAA}",
};
const char16_t* const kGUIDyDokladyPrijem[] = {
    u"{F7A43468-B0A1-4433-9B34-43BBFD512CDE}", u"{F2DC6A68-159E-4D91-A2E4-5123C5425A60}",
    u"{9C62F584-5272-4CB9-B2AB-D3E566B9451E}", u"{251EBE0E-67A1-4608-B33B-6A8AF27FFF2F}",
    u"{3CA805EA-C306-485D-81C6-37D06F0A8A03}", u"{2422C633-84FD-4C9B-8DA0-98F4B9B304E9}",
    u"{91C17858-6E77-438B-B29D-B884CCCCAB3A}", u"{AA46B80E-700B-40CC-9F44-D264DE7E49CD}",
    u"{3AD41101-35FD-4B63-8889-5DDF61127FC5}", u"{517F6DC8-0480-426C-9210-2CD90CCBE422}",
    u"{A253ECD4-8095-45E9-A535-17D3A29299CD}", u"{4A82995E-C71D-42CF-95E3-AAE899953DDB}",
};
const char16_t* const kGUIDyPohybyVydej[] = {
    u"{CFC8A1B6-CB9D-4FD3-9BC7-216BA0450094}", u"{9B1695BF-3DB5-4DC9-990D-818FEF5604C4}",
    u"{9104C310-38AA-40D4-BAA2-4F2A426D2548}", u"{CF8CC314-FD3B-4D0F-8BE6-5E64E3D5C873}",
    u"{D5803E46-5C41-4FEA-B179-2BE9332A9382}", u"{512D9BE1-F32A-4775-9C01-5BD86461704C}",
    u"{C098FD0E-A968-4BB7-975D-843CE6899DD1}", u"{A55B2189-C2D2-4E60-B5F7-27764893E9F8}",
    u"{16F9AACD-BFA5-45F0-B848-DD207726C294}", u"{2D67AA39-0843-4F2A-93E2-225EA1AE4387}",
    u"{3F3A81F0-0F69-4873-AFD3-144A4D30C157}", u"{DE51B7EC-C0E1-426B-9EAF-66DDC70F01CE}",
    u"{075485C3-C448-473C-92D8-D43B33A40688}", u"{F13B7335-57C6-4BD5-9749-12B235E2E1A4}",
};
const char16_t* const kGUIDyPohybyPrijem[] = {
    u"{F0C87A42-4D34-4927-A358-DFD477269B3D}", u"{A6B39332-DC99-4368-A7F0-DC401BB48DD0}",
    u"{7083CDB9-05BD-4620-A03D-66A30040994E}", u"{8D9076AC-A4F5-479F-8228-37582A1944A4}",
    u"{9AA2B231-FFB2-4B96-A48A-9A211A1C1918}", u"{9674662B-38C3-4FE0-9A42-F89BED87FA6B}",
    u"{768E4B2A-5955-4C26-A758-66704F9A421F}", u"{A4A48060-A2A4-400B-8F32-0FB77D0A0112}",
    u"{19AB64E2-47E8-4873-90E9-8E040F4EA3CD}", u"{5F0DF699-A579-44A4-81AC-1DB916298738}",
    u"{0ACF354A-679B-4C31-8D72-89ADCF9ECCEA}", u"{5C108FC5-F292-4809-ACA1-8417D9211AE6}",
    u"{526482D5-76A3-4B5A-9E18-86C9463EE565}", u"{B2C46300-A4EF-4BCF-B1AE-1715B7611288}",
};
const char16_t* const kGUIDyPohybyVydejRO[] = {
    u"{433A8E7A-CA00-447E-8035-110ADC06991D}", u"{6043F432-A702-4DE3-AF16-EBA80F2A4898}",
    u"{133B8EB3-2EEB-4CC8-B1FB-1ACD68EBDC05}", u"{65DE70B2-2771-4338-A28A-35D4BC6823DA}",
    u"{892BDB6A-0515-4D15-A953-D29BE5092ED3}", u"{90B849D6-ECA1-43DA-B013-72D577C3FFD9}",
    u"{1BFD89D7-3162-4533-A58F-9441B666F6FE}", u"{4080DE9C-49A5-437D-BD9C-584FA6351B06}",
    u"{BCBAE4D8-E69C-47FB-80B3-01F4E08C04F6}", u"{C3ED08A9-ADAC-4FB9-B554-707798481B6F}",
    u"{29B4A639-4C44-4F0B-8A8E-26F54FA43B27}", u"{E7389727-972D-4523-99C9-B3C8483D8642}",
    u"{9395E19B-2DBF-4535-B4BB-EDD746F447CC}", u"{E016BAC4-8370-4E5B-8B25-871ED0F4ED71}",
};
const char16_t* const kGUIDyPohybyPrijemRO[] = {
    u"{E8D50B1A-C607-4C2F-903E-EA31AA62737F}", u"{18E772C5-881D-4B9C-AD28-F21ACAC76DBF}",
    u"{D658F4A4-BB05-40DD-BFB4-17FDC509B8CC}", u"{A99F9915-BD78-466C-8C64-7F9DFEBB1845}",
    u"{7B7700C6-0A3C-4CB8-B7DA-E82A6C9D22FC}", u"{29A9A148-4F38-424C-A46F-B74BEBC3415E}",
    u"{C6AC4D7D-CE45-4D66-AF50-D8C7480C4832}", u"{7EA563D9-40BD-4703-A4AF-118146BB4D86}",
    u"{9CAC60A9-7F0A-4ED3-B124-FACF5C907734}", u"{7A6EECC2-2D56-49A8-A99A-1C61603A7B1B}",
    u"{3F941F8C-8404-4A97-A5D6-4C50C4DA2BD3}", u"{1D52A550-AD73-43EB-802F-D06E55061A5C}",
    u"{94B7416F-FCCC-4FBE-AC35-CAFF333BDB04}", u"{C55AC244-7DDB-4064-82A7-58DD23867B74}",
};
const char16_t* const kGUIDyPohyby[] = {
    u"{500F2D35-5612-49CB-AAAC-D62D36BDEE0D}", u"{EBD59A4C-5B00-4185-AC8B-7F14225FBD76}",
    u"{BF1ED809-5938-457F-9D20-B19D661BCCDE}", u"{F44DBC1E-3F5B-48EE-945D-6320CBFB96F7}",
    u"{960AEB13-18AD-4050-88AE-F335C8F5172C}", u"{F15DBE9C-18E2-4FA8-BE7B-B09DCC6EE443}",
    u"{12313792-6985-4EDA-A915-B60CB21BBECF}", u"{FA02838A-C2D0-4737-9959-D9B5F2A3AB66}",
    u"{E5E9AC4F-C150-4497-BC3C-B8A33319AE51}", u"{1C16F3B4-147E-4069-AA66-F330DAB328C4}",
    u"{A773B2F1-4A68-4D5D-B2EB-26010A372B90}", u"{2B442935-3E20-4815-B7D2-440156A9257D}",
    u"{860A464E-42C3-4703-BD70-E6D6E6308A6F}", u"{68342345-8EB5-4A83-8458-EB2F1A6E1819}",
};

// In link order: loan documents, return documents, loan lines, return lines, read-only loan
// lines, read-only return lines, all lines.
const KopieSablony kKopie[] = {
    {kSablonaDokladu, u"hvw_QDDokladyVydej", u"", kGUIDyDokladyVydej},
    {kSablonaDokladu, u"hvw_QDDokladyPrijem", u"", kGUIDyDokladyPrijem, true},
    {kSablonaPohybu, u"hvw_QDPohybyVydej", u"hvw_QDDokladyVydej", kGUIDyPohybyVydej},
    {kSablonaPohybu, u"hvw_QDPohybyPrijem", u"hvw_QDDokladyPrijem", kGUIDyPohybyPrijem},
    {kSablonaPohybu, u"hvw_QDPohybyVydejRO", u"hvw_QDDokladyVydej", kGUIDyPohybyVydejRO},
    {kSablonaPohybu, u"hvw_QDPohybyPrijemRO", u"hvw_QDDokladyPrijem", kGUIDyPohybyPrijemRO},
    {kSablonaPohybu, u"hvw_QDPohyby", u"hvw_QDDoklady", kGUIDyPohyby},
};

// The template's own view names replaced by the copy's.
String ProKopii(StringView text, const KopieSablony& kopie) {
  // For a document copy only the document view occurs. For example, the return copy turns
  // (hvw_QDDokumenty.IDDoklad=hvw_QDDokladyVydej.ID) into
  // (hvw_QDDokumenty.IDDoklad=hvw_QDDokladyPrijem.ID), while names such as KTabQDDoklady do not
  // contain the pattern and stay unchanged.
  if (kopie.ViewDokladu.empty()) return StringReplace(text, kVzorDoklady, kopie.View, ReplaceFlags::All);
  // For a line copy the line view is replaced first, then the document view. For the read-only
  // return lines, (hvw_QDDokladyVydej.ID=hvw_QDPohybyVydej.IDDoklad) becomes
  // (hvw_QDDokladyPrijem.ID=hvw_QDPohybyPrijemRO.IDDoklad).
  const String sVlastnim = StringReplace(text, kVzorPohyby, kopie.View, ReplaceFlags::All);
  return StringReplace(sVlastnim, kVzorDoklady, kopie.ViewDokladu, ReplaceFlags::All);
}

// Builds one link from a template row, a copy and its GUID. Text fields of the row pass through
// ProKopii; message numbers pass through qdHlaska.
TplgVztahDef Vazba(const RadekSablony& r, const KopieSablony& k, const char16_t* guid) {
  // Only a row with a reverse link can be renamed, and in the document template that is just
  // Dokumenty. So the return documents' attachments link back as VratkaNaradi with message 5050013
  // instead of ZapujckaNaradi. No line copy sets JeVratka, so the Doklad row of every line copy
  // keeps Polozky.
  const bool reverzVratky = k.JeVratka && r.NazevPL != 0;
  return {.GUIDVazby = guid,
          .TabLStr = String(k.View),
          .NazevLPTxt = qdHlaska(r.NazevLP),
          .NazevLPSys = r.NazevLPSys,
          .TypLP = r.TypLP,
          .TabPStr = ProKopii(r.TabPStr, k),
          .NazevPLTxt = r.NazevPL != 0 ? qdHlaska(reverzVratky ? 5050013 : r.NazevPL) : TplgTxt{0},
          .NazevPLSys = reverzVratky ? u"VratkaNaradi" : r.NazevPLSys,
          .TypPL = r.TypPL,
          .Join = ProKopii(r.Join, k)};
}

// There are 96 slots: the reserved one plus 13 loan-document, 12 return-document and 5 × 14 line
// links (1 + 13 + 12 + 70 = 96). at() throws std::out_of_range if the templates or copies grow
// past this while the size stays the same.
std::array<TplgVztahDef, 96> SestavVazby() {
  std::array<TplgVztahDef, 96> vazby{};
  size_t n = 1;  // slot 0 stays the reserved empty link
  for (const KopieSablony& k : kKopie) {
    // The GUID index restarts for each copy and advances only for emitted rows, so a skipped row
    // consumes no GUID. This keeps the 12 return-document GUIDs aligned with that copy's 12
    // remaining rows.
    size_t g = 0;
    for (const RadekSablony& r : k.Sablona) {
      // The skip compares against kJenNaZapujcce, so renaming that row's system name in the
      // template requires changing the constant as well.
      if (k.JeVratka && r.NazevLPSys == kJenNaZapujcce) continue;
      // A GUID missing from the list leaves the link without identity, which the self-check refuses.
      const char16_t* guid = g < k.GUIDy.size() ? k.GUIDy[g] : u"";
      ++g;
      // Links are stored in kKopie order and, within a copy, in template order, which is the order
      // the GUID lists are written in.
      vazby.at(n++) = Vazba(r, k, guid);
    }
  }
  return vazby;
}

}  // namespace

// This is filled by calling SestavVazby during the dynamic initialization of this unit. Slot 0
// keeps its value-initialized TplgVztahDef.
const std::array<TplgVztahDef, 96> GqdVazby = SestavVazby();
