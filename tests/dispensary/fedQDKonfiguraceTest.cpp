// The configuration editor from the plug-in's configuration command: the host opens the one row
// (ID 0) of the configuration in its editor, every time the same row, and the configuration browse
// offers nothing but editing it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/plgObjekt.h"
#include "core/plgSpravce.h"
#include "dispensary/VydejnaSada.h"
#include "framework/PomFunkPlg.h"
#include "framework/plgAkce.h"
#include "ostrel/ComError.h"
#include "support/TsqlAssert.h"

namespace {

using namespace vydejna_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the plug-in against scripted host sessions to check the configuration command and the
// configuration browse. The first test runs the browse command twice on the host. Each time, the
// host's editor callback runs command 501 in a nested session. That session loads row 0, and the
// scripted form driver saves a change in the first editor and cancels the second. The second test
// reads the browse definition's action class and editor class.
constexpr int32_t kPrikazOpravy = 501;
constexpr StringView kGuidOpravaKonfigurace = u"25AE4A11-1245-4D56-AC59-F0ED13F206B2";
// Exact load statement; the nested session must open it once per editor opening.
const String kNacteni =
    u"SELECT ID,VyberPolBC,AutoZahPorPrvPol,Autor,DatPorizeni,Zmenil,DatZmeny FROM KTabQDKonfigurace WHERE ID=0";

// An installed plug-in of this version, as every run checks it.
void Instalovano(ScriptedSession& h) {
  Prostredi(h);
  h.OnQueryContaining(u"FROM TabPluginInfo").Returns({u"VerzePluginu", u""}, {{Variant(u"020020250301"), Variant(1)}});
  h.OnQuery(u"SELECT Legislativa FROM TabHGlob").Returns({u"Legislativa"}, {{Variant(1)}});
}

// Builds a fresh plug-in object per call, so every run starts from TPluginObject::Create; a
// failing HRESULT also reports the pending error text.
HRESULT Spust(ScriptedSession& h, int32_t browse, int32_t prikaz) {
  h.browse.id = browse;
  h.browse.command = prikaz;
  const ComPtr<IOxPlugin3> plugin = TPluginObject::Create();
  const HRESULT hr = plugin->Run(&h);
  if (FAILED(hr)) ADD_FAILURE() << ToUtf8(TakeErrorText());
  return hr;
}

TEST(Konfigurace, TheConfigurationCommandEditsTheOneRowEveryTimeItIsOpened) {
  HGlob().Zapomen();
  ScriptedSession host;
  Instalovano(host);
  // The host opens the record in the configuration browse's editor: its command there, run by the
  // plug-in in a session of its own.
  ScriptedSession vnoreny;
  Instalovano(vnoreny);
  vnoreny.SetOwner(&host);
  vnoreny.browse.systemName = u"hvw_QDKonfigurace";
  vnoreny.browse.currentId = Variant(0);
  // The plug-in resolves command 501 to its configuration-editing GUID through TabExtKom before it
  // acts.
  vnoreny
      .OnQuery(Format(u"SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=%d",
                      {kPrikazOpravy}))
      .Returns({u""}, {{Variant(kGuidOpravaKonfigurace)}});
  vnoreny.OnQueryContaining(u"IF OBJECT_ID(N'dbo.epx_PlugKorvex2Brenol_").Returns({u""}, {{Variant(0)}});
  // VyberPolBC false and AutoZahPorPrvPol true are what the form's checkboxes must show at load.
  vnoreny.OnQuery(kNacteni).Returns(
      {u"ID", u"VyberPolBC", u"AutoZahPorPrvPol", u"Autor", u"DatPorizeni", u"Zmenil", u"DatZmeny"},
      {{Variant(0), Variant(false), Variant(true), Variant(u"sa"), Variant::Null(), Variant::Null(), Variant::Null()}});
  vnoreny.OnQueryContaining(u"UPDATE KTabQDKonfigurace SET").Returns({u""}, {{Variant(0)}});
  std::vector<String> otevreno;
  // Records each editor request as "browse condition", then runs the editing command in the nested
  // session on that same browse.
  host.onEditRecord = [&](int32_t browse, const String& podminka) {
    otevreno.push_back(Format(u"%d %s", {browse, podminka}));
    EXPECT_EQ(Spust(vnoreny, browse, kPrikazOpravy), S_OK);
  };

  ScriptedDriver driver;
  // First opening: clicking chVyberPolBC turns it from false to true, and OK must produce the
  // UPDATE with VyberPolBC=1.
  driver.When(u"TfedQDKonfigurace")
      .Expect(u"", u"Caption", u"Konfigurace Brenolu")
      .Expect(u"TabSheetEdit1", u"Caption", u"1 - Nastavení")
      .Check([](IFormView& f) {
        EXPECT_FALSE(f.Control(u"chVyberPolBC")->checked);
        EXPECT_TRUE(f.Control(u"chAutoZahPorPrvPol")->checked);
      })
      .Expect(u"chVyberPolBC", u"Caption", u"&Výběr položky čárovým kódem")
      .Expect(u"chAutoZahPorPrvPol", u"Hint",
              u"Pokud doklad výdejny neobsahuje položku, při kliknutí na položky se automaticky spustí její přidání")
      .Click(u"chVyberPolBC")
      .Click(u"ButtonOK");
  // Second opening cancels, so it may load the row but must write nothing.
  driver.When(u"TfedQDKonfigurace").Click(u"ButtonStorno");
  EXPECT_EQ(Spust(host, 871, -4), S_OK);
  EXPECT_EQ(Spust(host, 871, -4), S_OK);

  EXPECT_THAT(driver.Failures(), IsEmpty());

  // Both runs must request the same browse number with the condition ID=0.
  const String cislo = Format(u"%d ID=0", {HostitelskeCislo(bQDKonfigurace)});
  EXPECT_THAT(otevreno, ElementsAre(cislo, cislo));
  std::vector<String> nacteni;
  for (const String& sql : vnoreny.OpenedQueries())
    if (sql.find(u"KTabQDKonfigurace") != String::npos) nacteni.push_back(sql);
  // Order matters: load, update ending in SELECT 0, then a reload for the second opening and no
  // second UPDATE.
  EXPECT_THAT(nacteni, ElementsAre(kNacteni,
                                   u"UPDATE KTabQDKonfigurace SET \rVyberPolBC=1,\rZmenil=SUSER_SNAME(),\r"
                                   u"DatZmeny=GETDATE()\rWHERE ID=0\rSELECT 0",
                                   kNacteni));
  // The UPDATE travels as an opened query, so no batch may be executed.
  EXPECT_THAT(vnoreny.ExecutedBatches(), IsEmpty());
  ExpectAllValidTsql(vnoreny.OpenedQueries());
  HGlob().Zapomen();
}

TEST(Konfigurace, TheConfigurationBrowseOffersOnlyEditing) {
  const TplgDefinice& definice = Vydejna();
  const TplgDefiniceAkci vynuceni(definice);
  const TplgVychoziNastaveniBrowse& p = *definice.Prehled(bQDKonfigurace);
  // The action class comes from the browse's default settings, the same source the host uses.
  const auto akce = plgAkceTridy(p.DMAkceClass, p.SelfIdent, p.EditorClass);
  ASSERT_NE(akce, nullptr);
  // Exactly one action, and it must be ActionEdit, so the browse offers nothing but editing.
  ASSERT_EQ(akce->SeznamAkci().Count(), 1);
  EXPECT_EQ(akce->SeznamAkci().Objects(0)->NazevSys, u"ActionEdit");
  EXPECT_EQ(String(p.EditorClass->Jmeno), u"TfedQDKonfigurace");
}

}  // namespace
