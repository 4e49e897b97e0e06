// The plug-in object and its run: what the host sees of every command, from the administration
// commands that skip all checks, through the version checks and their messages, to the dispatch
// of the host's command table; the exception policy at the COM boundary and the session registry
// around every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "core/plgHlasky.h"
#include "core/plgKonfig.h"
#include "core/plgMain.h"
#include "core/plgObjekt.h"
#include "core/plgSpravce.h"
#include "definitions/plgDefinice.h"
#include "framework/plgAkce.h"
#include "framework/plgDmGlob.h"
#include "host/ScriptedSession.h"
#include "ostrel/Bstr.h"
#include "ostrel/ComError.h"
#include "support/TsqlAssert.h"
#include "sysrt/HostWindows.h"
#include "sysrt/WindowDriver.h"
#include "sysrt/sysrt.h"
#include "vcl/Forms.h"

namespace {

// Comparing UTF-8 copies lets gtest print the Czech and Slovak texts of a failed comparison
// readably.
std::string U8(StringView text) { return ToUtf8(text); }

// The plug-in's own version in the twelve-character form that the version record holds and that
// the version messages quote as "Verze pluginu".
constexpr StringView kVlastniVerze = u"020020250301";
// Every failure text a run hands to the host starts with this header, ended by two carriage
// returns.
constexpr StringView kZacatek = u"Brenol (PlugKorvex2Brenol)\r\r";
// Packs the major part into the upper 32 bits and the build part into the lower ones, e.g.
// Verze(0x200, 0x20150300) gives 0x0000020020150300, the form of the host's version field.
constexpr int64_t Verze(uint32_t high, uint32_t low) { return static_cast<int64_t>((uint64_t{high} << 32) | low); }

// The outcome of one Run as the host sees it.
struct Vysledek {
  // The HRESULT that Run returned.
  HRESULT hr;
  // Empty when the run succeeded, so a test can print it next to an unexpected success.
  String chyba;  // the error information of a failure
};

// Each test gets its own scripted host session; runs made with another session still go through
// the static Spust.
class BehPluginu : public ::testing::Test {
 protected:
  void SetUp() override {
    // A run can leave the unattended-installation global set, so each test starts with it off.
    AutomatickaInstalace = false;
    // The registry count before the test; TearDown compares with it to prove every run removed its
    // session again.
    pocetPredtim = SpravceOstrelu().Pocet();
  }
  void TearDown() override {
    // The scripted host records calls that break its rules; any such call fails the test.
    EXPECT_TRUE(host.Violations().empty());
    EXPECT_EQ(SpravceOstrelu().Pocet(), pocetPredtim) << "a run left its session registered";
    // The plug-in object is released inside Spust, so any reference still held here was kept past
    // the run.
    EXPECT_EQ(host.References(), 0u) << "a run kept a reference to the session";
  }

  // The database of an installed plug-in of the given version.
  static void Databaze(ScriptedSession& h, StringView verze = kVlastniVerze, int zmenyOK = 1) {
    // The version query answers with the version string and an unnamed second column. Here 1 means
    // the last installation made all its changes, and 0 makes every command but the installation
    // fail.
    h.OnQueryContaining(u"FROM TabPluginInfo").Returns({u"VerzePluginu", u""}, {{Variant(verze), Variant(zmenyOK)}});
    // Legislation 1 is the default answer for the process-wide legislation read.
    h.OnQuery(u"SELECT Legislativa FROM TabHGlob").Returns({u"Legislativa"}, {{Variant(1)}});
  }
  // A database where the plug-in was never installed.
  static void PrazdnaDatabaze(ScriptedSession& h) {
    // A version below kVlastniVerze and unfinished changes, so every command of the host's table
    // fails with the request to install.
    h.OnQueryContaining(u"FROM TabPluginInfo")
        .Returns({u"VerzePluginu", u""}, {{Variant(u"000000000000"), Variant(0)}});
  }
  // The host's command table knows command `id` by this GUID, with or without a redirect procedure.
  static void PrikazOstrelu(ScriptedSession& h, int32_t id, StringView guid, bool procedura) {
    // The command's GUID is read by its table ID and cast so the query returns it as text.
    h.OnQuery(Format(u"SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=%d", {id}))
        .Returns({u""}, {{Variant(guid)}});
    // The existence check names the procedure after the GUID with its dashes removed; 1 means the
    // redirect procedure exists.
    h.OnQueryContaining(u"IF OBJECT_ID(N'dbo.epx_PlugKorvex2Brenol_")
        .Returns({u""}, {{Variant(procedura ? 1 : 0)}});
  }

  // Runs the host's command in a new plug-in object, as the host does, and releases the object.
  static Vysledek Spust(ScriptedSession& h, int32_t browse, int32_t command) {
    // The host reports the browse and command to the plug-in through these fields.
    h.browse.id = browse;
    h.browse.command = command;
    // A new object for each run, released when the ComPtr goes out of scope at the end of Spust,
    // as after a real host call.
    const ComPtr<IOxPlugin3> plugin = TPluginObject::Create();
    const HRESULT hr = plugin->Run(&h);
    // The error text is taken only on failure, so a success cannot pick up a text left by an
    // earlier run.
    return {hr, FAILED(hr) ? TakeErrorText() : String()};
  }
  Vysledek Spust(int32_t browse, int32_t command) { return Spust(host, browse, command); }

  // True when any query the session opened contains the given text, which is how tests prove a
  // check or lookup was skipped.
  static bool Ptal(const ScriptedSession& h, StringView cast) {
    for (const String& sql : h.OpenedQueries())
      if (sql.find(cast) != String::npos) return true;
    return false;
  }

  ScriptedSession host;
  int pocetPredtim = 0;
};

// ---- Entry points -----------------------------------------------------------------------------

TEST(VstupniBody, SysAndClassNameAsksForTheLengthFirstThenCopiesTheTextAndAZero) {
  // A null buffer asks only for the length: 38 characters without the terminating zero.
  EXPECT_EQ(plgPluginGetSysAndClassName(nullptr), 38);
  // Filled with '#', so the test can see where the copy stops.
  char buffer[41];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(plgPluginGetSysAndClassName(buffer), 38);
  // 38 characters and a zero, 39 bytes, are written.
  EXPECT_EQ(std::string(buffer, 39), std::string("PlugKorvex2Brenol.PlugKorvex2BrenolRun\0", 39));
  // The byte after the zero keeps its '#', so nothing past the text and its zero is written.
  EXPECT_EQ(buffer[39], '#');
}

TEST(VstupniBody, InterfaceVersionIs36WithTheHostsBitPattern) {
  const ComPtr<IOxPlugin3> plugin = TPluginObject::Create();
  float verze = 0;
  ASSERT_EQ(plugin->GetInterfaceVersion(&verze), S_OK);
  uint32_t bity;
  std::memcpy(&bity, &verze, sizeof bity);
  // 0x42100000 is the IEEE single-precision pattern of 36.0, the number the host expects.
  EXPECT_EQ(bity, 0x42100000u);
  EXPECT_EQ(plugin->GetInterfaceVersion(nullptr), E_POINTER);
}

TEST(VstupniBody, PartnerIdentificationIsTheMakersNotice) {
  const ComPtr<IOxPlugin3> plugin = TPluginObject::Create();
  // The old text in the BSTR must be replaced by the notice.
  Bstr text(u"old");
  ASSERT_EQ(plugin->PartnerIdentification(text.Put()), S_OK);
  EXPECT_EQ(text.Text(), PluginKonfig().PluginCopyrightVyrobce());
  EXPECT_EQ(plugin->PartnerIdentification(nullptr), E_POINTER);
}

TEST(VstupniBody, TheObjectAnswersForItsThreeInterfacesOnly) {
  const ComPtr<IOxPlugin3> plugin = TPluginObject::Create();
  for (const GUID& iid : {IID_IUnknown, IID_IOxPlugin2, IID_IOxPlugin3}) {
    void* rozhrani = nullptr;
    // Each of the three IIDs returns the same IOxPlugin3 pointer, so one object serves all of
    // them.
    ASSERT_EQ(plugin->QueryInterface(iid, &rozhrani), S_OK);
    EXPECT_EQ(rozhrani, static_cast<IOxPlugin3*>(plugin.Get()));
    // QueryInterface added a reference; releasing it keeps the object's count balanced for the
    // ComPtr.
    plugin->Release();
  }
  // A non-null start value shows that a refused interface sets the out pointer to null.
  void* jine = reinterpret_cast<void*>(1);
  EXPECT_EQ(plugin->QueryInterface(IID_IOstrel, &jine), E_NOINTERFACE);
  EXPECT_EQ(jine, nullptr);
}

TEST(VstupniBody, TheClassFactoryServesOnlyThePluginsClass) {
  ComPtr<IClassFactory> tovarna;
  // The factory is found only by the plug-in's configured class ID.
  ASSERT_EQ(plgDllGetClassObject(TPluginKonfig::kClassID, IID_IClassFactory, reinterpret_cast<void**>(tovarna.Put())),
            S_OK);
  ComPtr<IOxPlugin3> plugin;
  ASSERT_EQ(tovarna->CreateInstance(nullptr, IID_IOxPlugin3, reinterpret_cast<void**>(plugin.Put())), S_OK);
  // While an object made by the factory lives the DLL may not be unloaded; after its release it
  // may.
  EXPECT_EQ(plgDllCanUnloadNow(), S_FALSE);
  plugin.Reset();
  EXPECT_EQ(plgDllCanUnloadNow(), S_OK);

  // As in the QueryInterface test, the out pointer starts non-null so the test can see it cleared.
  void* nic = reinterpret_cast<void*>(1);
  EXPECT_EQ(plgDllGetClassObject(IID_IOstrel, IID_IClassFactory, &nic), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(nic, nullptr);
  // A non-null outer unknown asks for aggregation, which the factory refuses.
  EXPECT_EQ(tovarna->CreateInstance(reinterpret_cast<IUnknown*>(tovarna.Get()), IID_IOxPlugin3, &nic),
            CLASS_E_NOAGGREGATION);
}

// ---- The run: bad input -----------------------------------------------------------------------

TEST_F(BehPluginu, ANullSessionFailsWithEPointerAndChangesNothing) {
  Databaze(host);
  const ComPtr<IOxPlugin3> plugin = TPluginObject::Create();
  // The uninstallation command of the administration browse needs no version check, so this first
  // run succeeds and stores the session.
  host.browse.id = plgPrehledSpravyPluginu;
  host.browse.command = plgPrikazOdinstalace;
  ASSERT_EQ(plugin->Run(&host), S_OK);
  auto* objekt = static_cast<TPluginObject*>(plugin.Get());
  EXPECT_EQ(objekt->FOstrel().Raw(), &host);

  // The failing run must leave the stored session and the registry as the first run left them.
  EXPECT_EQ(plugin->Run(nullptr), E_POINTER);
  EXPECT_EQ(objekt->FOstrel().Raw(), &host);
  EXPECT_EQ(SpravceOstrelu().Pocet(), pocetPredtim);
}

// ---- Administration commands ------------------------------------------------------------------

class SpravaPluginu : public BehPluginu, public ::testing::WithParamInterface<int32_t> {};

TEST_P(SpravaPluginu, SkipsEveryVersionCheck) {
  // Too old a server and host, and a database with a newer plug-in: none of it matters here.
  host.environment.sqlServerVersion = 0x08000000;
  host.environment.hostVersion = Verze(0x100, 0x20000101);
  // A newer plug-in version with unfinished changes would fail any ordinary command.
  Databaze(host, u"990000000000", 0);

  EXPECT_EQ(Spust(plgPrehledSpravyPluginu, GetParam()).hr, S_OK);
  // The About window reads the server's version and the version record once, to show them; the
  // run itself checks neither.
  const size_t cteniOknem = GetParam() == plgPrikazOProgramu ? 1 : 0;
  EXPECT_EQ(host.CallsOf(u"GetSqlServerVersion").size(), cteniOknem);
  const auto dotazy = host.OpenedQueries();
  EXPECT_EQ(static_cast<size_t>(std::count_if(dotazy.begin(), dotazy.end(),
                                              [](const String& sql) { return sql.find(u"TabPluginInfo") != String::npos; })),
            cteniOknem);
  // No administration command looks up the host's command table.
  EXPECT_FALSE(Ptal(host, u"TabExtKom"));
}

INSTANTIATE_TEST_SUITE_P(Prikazy, SpravaPluginu,
                         ::testing::Values(plgPrikazOdinstalace, plgPrikazPrekladyDoDLL, plgPrikazPrekladyNaWeb,
                                           plgPrikazOProgramu));

TEST_F(BehPluginu, UninstallationTellsTheUserItIsNotSupported) {
  EXPECT_EQ(Spust(plgPrehledSpravyPluginu, plgPrikazOdinstalace).hr, S_OK);
  // The run still returns S_OK; the refusal reaches the user only as an info message.
  EXPECT_EQ(host.ShownInfos(), std::vector<String>{u"Tento plugin nepodporuje automatickou odinstalaci."});
}

// ---- Version state ------------------------------------------------------------------------------

TEST_F(BehPluginu, AnEmptyDatabaseOpensTheInstallationFromTheAdministrationBrowse) {
  PrazdnaDatabaze(host);
  AutomatickaInstalace = true;  // left from an earlier unattended run
  EXPECT_EQ(Spust(plgPrehledSpravyPluginu, plgPrikazInstalace).hr, S_OK);
  // The installation opened from the administration browse clears the unattended flag left by the
  // earlier run.
  EXPECT_FALSE(AutomatickaInstalace);
  // Installation is dispatched without any lookup in the host's command table.
  EXPECT_FALSE(Ptal(host, u"TabExtKom"));
}

TEST_F(BehPluginu, TheUnattendedInstallationSetsTheFlagTheWindowsRead) {
  PrazdnaDatabaze(host);
  EXPECT_EQ(Spust(plgPrehledSpravyPluginu, plgPrikazAutomatickaInstalace).hr, S_OK);
  EXPECT_TRUE(AutomatickaInstalace);
  // plgAutomatickyRezim reports the flag that this command set.
  EXPECT_TRUE(plgAutomatickyRezim());
  // Cleared here so the flag set by this run does not outlast the test.
  AutomatickaInstalace = false;
}

TEST_F(BehPluginu, AnEmptyDatabaseFailsEveryCommandOfTheHostsTableWithTheRequestToInstall) {
  PrazdnaDatabaze(host);
  // Browse 1 and command 5 stand for any entry of the host's table.
  const Vysledek vysledek = Spust(1, 5);
  EXPECT_EQ(vysledek.hr, E_FAIL);
  // The text quotes both versions after the instruction, which sits between two \001 characters.
  EXPECT_EQ(U8(vysledek.chyba), U8(String(kZacatek) +
                                   u"Verze pluginu je vyšší než verze v databázi!\r"
                                   u"\001Je třeba spustit instalaci pluginu!\001\r\r"
                                   u"Verze v DB: 000000000000\rVerze pluginu: 020020250301"));
  EXPECT_FALSE(Ptal(host, u"TabExtKom"));
}

TEST_F(BehPluginu, AUserWorkingInSlovakGetsTheVersionStateInSlovakWhereItsRowsHaveIt) {
  PrazdnaDatabaze(host);
  // The user's row selects the SK column of the messages; the second language is NULL.
  host.OnQuery(u"SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()")
      .Returns({u"Jazyk", u"Jazyk2"}, {{Variant(4), Variant::Null()}});
  const Vysledek vysledek = Spust(1, 5);
  plgUvolniJazyky();  // the next run starts from the languages of a fresh process

  // Fails the test when row n has no Slovak text, so the comparison cannot pass on an empty
  // column.
  const auto slovensky = [](TplgTxt n) {
    EXPECT_FALSE(GplgHlasky[n].SK.empty()) << "row " << n;
    return String(GplgHlasky[n].SK);
  };
  EXPECT_EQ(vysledek.hr, E_FAIL);
  EXPECT_EQ(U8(vysledek.chyba),
            U8(String(kZacatek) + slovensky(62) + u"\r\001" + slovensky(61) + u"\001\r\r" + slovensky(57) +
               u": 000000000000\r" + slovensky(58) + u": 020020250301"));
  // Row 61's Slovak text differs from its H text, so a message in the other language would not
  // match.
  EXPECT_NE(slovensky(61), GplgHlasky[61].H);
}

class NovejsiDatabaze : public BehPluginu, public ::testing::WithParamInterface<std::pair<int32_t, int32_t>> {};

TEST_P(NovejsiDatabaze, FailsEveryCommandButTheAdministrationWindowsWithNoDowngrade) {
  // One above the plug-in's own version: even the installation refuses to downgrade.
  Databaze(host, u"020020250302");
  const Vysledek vysledek = Spust(GetParam().first, GetParam().second);
  EXPECT_EQ(vysledek.hr, E_FAIL);
  EXPECT_EQ(U8(vysledek.chyba), U8(String(kZacatek) +
                                   u"Verze pluginu je nižší než verze v databázi!\r\r"
                                   u"Verze v DB: 020020250302\rVerze pluginu: 020020250301"));
  // The unattended-installation command is among the refused ones and must not set the flag.
  EXPECT_FALSE(AutomatickaInstalace);
}

// Administration commands that need the version checks, together with ordinary host commands, 0
// and the controller request among them.
INSTANTIATE_TEST_SUITE_P(Prikazy, NovejsiDatabaze,
                         ::testing::Values(std::pair{plgPrehledSpravyPluginu, plgPrikazInstalace},
                                           std::pair{plgPrehledSpravyPluginu, plgPrikazAutomatickaInstalace},
                                           std::pair{plgPrehledSpravyPluginu, plgPrikazKonfigurace},
                                           std::pair{1, plgPrikazController}, std::pair{1, 0}, std::pair{1, 5}));

TEST_F(BehPluginu, UnfinishedChangesStillLetTheInstallationRunButNothingElse) {
  // Same version, but the last installation did not complete its changes.
  Databaze(host, u"020020250301", 0);
  // Only the installation may run, so it can finish the changes.
  EXPECT_EQ(Spust(plgPrehledSpravyPluginu, plgPrikazInstalace).hr, S_OK);

  const Vysledek vysledek = Spust(1, 5);
  EXPECT_EQ(vysledek.hr, E_FAIL);
  // Unlike the version mismatch, this text quotes no versions.
  EXPECT_EQ(U8(vysledek.chyba), U8(String(kZacatek) +
                                   u"Při minulé instalaci nebyly korektně provedeny všechny změny!\r"
                                   u"\001Je třeba spustit instalaci pluginu!\001"));
}

// ---- Environment checks -------------------------------------------------------------------------

struct VerzeOstrelu {
  // Built with Verze.
  int64_t verze;
  StringView pozadovana;  // empty: passes
};

class KontrolaOstrelu : public BehPluginu, public ::testing::WithParamInterface<VerzeOstrelu> {};

TEST_P(KontrolaOstrelu, RequiresTheMinimumOfItsMajorLine) {
  Databaze(host);
  // Only the host's version varies; the database version matches the plug-in's own.
  host.environment.hostVersion = GetParam().verze;
  const Vysledek vysledek = Spust(1, 0);
  if (GetParam().pozadovana.empty()) {
    EXPECT_EQ(vysledek.hr, S_OK) << U8(vysledek.chyba);
  } else {
    // The required version is written as major.minor.year.build between \001 characters.
    EXPECT_EQ(U8(vysledek.chyba), U8(String(kZacatek) + u"Plugin vyžaduje minimální verzi Ostrelu \001" +
                                     String(GetParam().pozadovana) + u"\001 !"));
  }
}

// Each major line has its own floor: one build below it fails and the floor itself passes, e.g.
// 0x201502FF against 0x20150300 for 2.x hosts.
INSTANTIATE_TEST_SUITE_P(
    Verze, KontrolaOstrelu,
    ::testing::Values(VerzeOstrelu{Verze(0x200, 0x20150300), u""},
                      VerzeOstrelu{Verze(0x200, 0x201502FF), u"2.0.2015.0300"},
                      // Above the configured 2.0.2013.0501 but below the floor of 2.x hosts.
                      VerzeOstrelu{Verze(0x200, 0x20140101), u"2.0.2015.0300"},
                      VerzeOstrelu{Verze(0x300, 0x20170300), u""},
                      VerzeOstrelu{Verze(0x300, 0x201702FF), u"3.0.2017.0300"},
                      // Major 0x10 is written "10", sorts before "3" and takes the 2.x rule.
                      VerzeOstrelu{Verze(0x1000, 0x20000101), u""},
                      VerzeOstrelu{Verze(0x105, 0x20990101), u"2.0.2015.0300"}));

TEST_F(BehPluginu, TooOldASqlServerIsNamedInTheMessage) {
  Databaze(host);
  // One below the minimum: the message names the minimum, as plgVerzeSQLServeruText writes it.
  host.environment.sqlServerVersion = 0x0A0009E2;
  const Vysledek vysledek = Spust(1, 0);
  EXPECT_EQ(U8(vysledek.chyba), U8(String(kZacatek) + u"Plugin vyžaduje MS SQL Server verze minimálně \001" +
                                   plgVerzeSQLServeruText(0x0A0009E3) + u"\001!"));

  // The minimum itself passes, so the check is inclusive.
  host.environment.sqlServerVersion = 0x0A0009E3;
  EXPECT_EQ(Spust(1, 0).hr, S_OK);
}

// ---- Dispatch -----------------------------------------------------------------------------------

TEST_F(BehPluginu, TheControllerRequestFindsNoControllerInThisPlugin) {
  Databaze(host);
  // The host names a controller class that the plug-in does not know.
  host.environment.controllerName = u"TfrmNeco";
  // The controller request is answered with S_OK; the missing controller is only reported to the
  // user.
  EXPECT_EQ(Spust(1, plgPrikazController).hr, S_OK);
  EXPECT_EQ(host.CallsOf(u"GetControllerName").size(), 1u);
  EXPECT_EQ(host.ShownErrors(), std::vector<String>{u"{Ladit} - Controller nenalezen!"});
  // No controller is handed to the host.
  EXPECT_EQ(host.Controller(), nullptr);
}

TEST_F(BehPluginu, TheConfigurationCommandOpensTheConfigurationRecord) {
  Databaze(host);
  // The configuration view's number is looked up by its system name.
  host.OnQuery(u"SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_QDKonfigurace'")
      .Returns({u"Cislo"}, {{Variant(12)}});
  EXPECT_EQ(Spust(1, plgPrikazKonfigurace).hr, S_OK);
  ASSERT_EQ(host.CallsOf(u"EditRecord").size(), 1u);
  // View number 12 reaches the host's editor as "100012", with the record condition ID=0.
  EXPECT_EQ(host.CallsOf(u"EditRecord")[0].arguments, (std::vector<String>{u"100012", u"ID=0"}));
}

TEST_F(BehPluginu, ACommandWithoutProcedureOrExternalActionDoesNothing) {
  host.StrictQueries();
  Databaze(host);
  // Scripted with no result rows, as are the TabUserCfg queries.
  host.OnQuery(u"SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()");
  host.OnQueryContaining(u"TabUserCfg");
  // Command 42 maps to this GUID and has no redirect procedure.
  PrikazOstrelu(host, 42, u"0a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9", false);

  EXPECT_EQ(Spust(5, 42).hr, S_OK);
  const std::vector<String> dotazy = host.OpenedQueries();
  ASSERT_GE(dotazy.size(), 2u);
  // The existence check is the last query, and its procedure name is the GUID without dashes, e.g.
  // 0a1b2c3d-4e5f-4071-... becomes 0a1b2c3d4e5f4071....
  EXPECT_EQ(U8(dotazy.back()),
            "IF OBJECT_ID(N'dbo.epx_PlugKorvex2Brenol_0a1b2c3d4e5f40718293a4b5c6d7e8f9', N'P') IS NULL SELECT 0 ELSE "
            "SELECT 1");
  // Without a procedure the browse the command came from decides; a host browse without an
  // external action of the plug-in ends it there.
  EXPECT_EQ(host.Calls().back().method, u"GetBrowseId");
  ExpectAllValidTsql(dotazy);
}

class CilPresmerovani : public BehPluginu, public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(CilPresmerovani, ThatIsNeitherAPluginBrowseNorANumberEndsInTheConversionError) {
  Databaze(host);
  // Command 9 has a redirect procedure, so its result decides the action and the target browse.
  PrikazOstrelu(host, 9, u"0a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9", true);
  host.OnQuery(u"EXEC dbo.epx_PlugKorvex2Brenol_0a1b2c3d4e5f40718293a4b5c6d7e8f9")
      .Returns({u"Akce", u"Prehled"}, {{Variant(u"{11111111-2222-3333-4444-555555555555}"), Variant(GetParam())}});
  const Vysledek vysledek = Spust(5, 9);
  EXPECT_TRUE(FAILED(vysledek.hr));
  // The failure text names the target that could not be converted.
  EXPECT_NE(vysledek.chyba.find(GetParam()), String::npos) << U8(vysledek.chyba);
}

INSTANTIATE_TEST_SUITE_P(Cile, CilPresmerovani, ::testing::Values(u"hvw_NeniPrehledPluginu", u"abc"));

TEST_F(BehPluginu, AnErrorThatIsAMessageNumberReachesTheHostAsTheMessage) {
  Databaze(host);
  // The command lookup fails with a bare message number as its error text.
  host.OnQueryContaining(u"FROM TabExtKom").Fails(u"5000061");
  const Vysledek vysledek = Spust(5, 9);
  EXPECT_EQ(vysledek.hr, E_FAIL);
  // The host gets the message itself, with no header from kZacatek.
  EXPECT_EQ(U8(vysledek.chyba), "Je třeba spustit instalaci pluginu!");
}

TEST_F(BehPluginu, AFailureOfAnyHostCallEndsTheRunWithItsTextAndDeregistersTheSession) {
  // A warm-up run settles what the process reads once (definitions, languages, icon set).
  const auto skript = [](ScriptedSession& h) {
    Databaze(h);
    PrikazOstrelu(h, 42, u"0a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9", false);
  };
  skript(host);
  // The first run leaves the once-per-process reads done, so the reference run below makes only
  // the calls of a settled process.
  ASSERT_EQ(Spust(5, 42).hr, S_OK);
  ScriptedSession vzor;
  skript(vzor);
  // The reference run counts the calls each failing run walks through.
  ASSERT_EQ(Spust(vzor, 5, 42).hr, S_OK);
  const size_t pocetVolani = vzor.Calls().size();
  // A short count would mean the run stopped early and the loop would test little.
  ASSERT_GT(pocetVolani, 10u);

  for (size_t k = 1; k <= pocetVolani; ++k) {
    ScriptedSession porouchany;
    skript(porouchany);
    const String text = Format(u"porucha %d", {k});
    // Call k of the session fails with its own text, so the test can tell which failure reached
    // the host.
    porouchany.FailNthCall(static_cast<int>(k), E_FAIL, text);
    const Vysledek vysledek = Spust(porouchany, 5, 42);
    // On failure the message names the reference run's call k that was made to fail.
    EXPECT_EQ(vysledek.hr, E_FAIL) << "call " << k << ": " << U8(vzor.Calls()[k - 1].Text());
    EXPECT_EQ(U8(vysledek.chyba), U8(text)) << U8(vzor.Calls()[k - 1].Text());
    // Whichever call failed, the session is deregistered and its references released.
    EXPECT_EQ(SpravceOstrelu().Pocet(), pocetPredtim);
    EXPECT_EQ(porouchany.References(), 0u);
  }
}

// ---- Host settings --------------------------------------------------------------------------------

TEST_F(BehPluginu, AdoptsTheHostsWindowIconAndFonts) {
  Databaze(host);
  host.environment.applicationHandle = 0x4711;
  host.environment.applicationIcon = 0x4712;
  host.environment.fontName = u"Arial";
  host.environment.fontHeight = -13;
  host.environment.fontCharset = 0x1EE;  // only the low byte is a charset
  // The run adopts the host's settings before the command is dispatched.
  EXPECT_EQ(Spust(1, 0).hr, S_OK);
  EXPECT_EQ(Application().Handle(), 0x4711);
  EXPECT_EQ(Application().Icon().Handle(), 0x4712);
  // The window driver reports the same icon that Application now holds.
  EXPECT_EQ(SysGetApplicationIcon(), 0x4712) << "the windows' driver shows the icon the run adopted";
  EXPECT_EQ(DefaultFont().name, u"Arial");
  EXPECT_EQ(DefaultFont().height, -13);
  // Both the default font and the menu font take the low byte 0xEE of 0x1EE.
  EXPECT_EQ(DefaultFont().charset, 0xEE);
  EXPECT_EQ(Screen().MenuFont().Name(), u"Arial");
  EXPECT_EQ(Screen().MenuFont().Height(), -13);
  EXPECT_EQ(Screen().MenuFont().Charset(), 0xEE);
}

TEST_F(BehPluginu, TheIconSetAndLegislationAreReadOncePerProcess) {
  // Clears what the process read earlier, so this run reads the icon set and legislation anew.
  plgZapomenNastaveniOstrelu();
  Databaze(host);
  host.environment.hostVersion = Verze(0x300, 0x20200152);
  // A name with a closing bracket must be escaped as "]]" inside the bracketed database name of
  // the query below.
  host.environment.userConfigDatabase = u"Konfig]Ostrel";
  host.OnQuery(u"SELECT SadaIkonek FROM [Konfig]]Ostrel]..TabUserCfg WHERE LoginName = SUSER_SNAME()")
      .Returns({u"SadaIkonek"}, {{Variant(2)}});
  host.OnQuery(u"SELECT Legislativa FROM TabHGlob").Returns({u"Legislativa"}, {{Variant(3)}});

  EXPECT_EQ(Spust(1, 0).hr, S_OK);
  ASSERT_NE(DataModuleGlobPLG(), nullptr);
  EXPECT_EQ(DataModuleGlobPLG()->SadaIkonek(), 2);
  // The legislation value comes from the TabHGlob row scripted above.
  EXPECT_EQ(plgAktualniLegislativa(), 3);
  ExpectAllValidTsql(host.OpenedQueries());

  // Clearing the log lets the second run's queries and calls be checked alone.
  host.ClearLog();
  EXPECT_EQ(Spust(1, 0).hr, S_OK);
  EXPECT_FALSE(Ptal(host, u"SadaIkonek"));
  EXPECT_FALSE(Ptal(host, u"TabHGlob"));
  // The second run does not even ask for the configuration database.
  EXPECT_TRUE(host.CallsOf(u"GetUserConfigDatabase").empty());
}

struct SadaIkonek {
  // Built with Verze.
  int64_t verzeOstrelu;
  // The host's user-configuration database; empty means none.
  const char16_t* databaze;
  // When true, the icon-set query fails instead of returning set 1.
  bool dotazSelze;
  // The icon set the data module is expected to hold after the run.
  int32_t sada;
};

class NacteniSadyIkonek : public BehPluginu, public ::testing::WithParamInterface<SadaIkonek> {};

TEST_P(NacteniSadyIkonek, FallsBackToTheFirstSet) {
  plgZapomenNastaveniOstrelu();
  Databaze(host);
  host.environment.hostVersion = GetParam().verzeOstrelu;
  host.environment.userConfigDatabase = GetParam().databaze;
  auto& dotaz = host.OnQueryContaining(u"TabUserCfg");
  if (GetParam().dotazSelze)
    dotaz.Fails(u"Invalid object name");
  else
    dotaz.Returns({u"SadaIkonek"}, {{Variant(1)}});
  EXPECT_EQ(Spust(1, 0).hr, S_OK);
  ASSERT_NE(DataModuleGlobPLG(), nullptr);
  EXPECT_EQ(DataModuleGlobPLG()->SadaIkonek(), GetParam().sada);
}

// Host build 0x20200152 with a database reads set 1; one build lower, no database name or a
// failing query each leave set 0.
INSTANTIATE_TEST_SUITE_P(Pripady, NacteniSadyIkonek,
                         ::testing::Values(SadaIkonek{Verze(0x300, 0x20200152), u"Konfig", false, 1},
                                           SadaIkonek{Verze(0x300, 0x20200151), u"Konfig", false, 0},
                                           SadaIkonek{Verze(0x300, 0x20200152), u"", false, 0},
                                           SadaIkonek{Verze(0x400, 0x20250101), u"Konfig", true, 0}));

// ---- Nested runs and the application exception hook ---------------------------------------------

TEST_F(BehPluginu, ANestedRunFindsItsOwnerAmongTheRunsInProgress) {
  Databaze(host);
  // Different session ids keep the outer and nested sessions apart in the registry.
  host.browse.sessionId = 7;
  host.OnQueryContaining(u"FROM TabObecnyPrehled").Returns({u"Cislo"}, {{Variant(12)}});
  ScriptedSession vnoreny;
  Databaze(vnoreny);
  vnoreny.browse.sessionId = 8;
  // The nested session names the outer one as its owner.
  vnoreny.SetOwner(&host);
  int pocetBehem = 0;
  Ostrel vlastnik;
  // The uninstallation shows an info message, so this callback sees the registry while the nested
  // run is still running.
  vnoreny.onShowInfo = [&](const String&) {
    pocetBehem = SpravceOstrelu().Pocet();
    vlastnik = SpravceOstrelu().VratVlastnika(Ostrel(&vnoreny));
  };
  // The configuration record's editor makes the host run the uninstallation command.
  host.onEditRecord = [&](int32_t, const String&) {
    EXPECT_EQ(Spust(vnoreny, plgPrehledSpravyPluginu, plgPrikazOdinstalace).hr, S_OK);
  };

  EXPECT_EQ(Spust(1, plgPrikazKonfigurace).hr, S_OK);
  // Both runs were registered while the inner one was running.
  EXPECT_EQ(pocetBehem, pocetPredtim + 2);
  EXPECT_EQ(vlastnik.Raw(), &host);
  // Dropping the looked-up owner releases its reference to the session before the reference count
  // is checked.
  vlastnik = Ostrel();
  EXPECT_EQ(vnoreny.References(), 0u);
}

// Collects the platform's message boxes.
class Okna final : public IWindowDriver {
 public:
  int32_t MessageBox(const char16_t* text, const char16_t*, uint32_t) override {
    texty.emplace_back(text);
    // Answers every box with OK without showing a window.
    return IDOK;
  }
  std::vector<String> texty;
};

// Throws and passes the caught exception to the application's handler, as an error in one of the
// plug-in's windows reaches it.
void ChybaVOkne(StringView zprava) {
  try {
    throw Exception(String(zprava));
  } catch (...) {
    Application().HandleException(nullptr);
  }
}

TEST_F(BehPluginu, ErrorsOfThePluginsWindowsGoToTheHostTranslated) {
  Okna okna;
  SysSetWindowDriver(&okna);
  Databaze(host);
  // The object is kept alive after the run, because the exception hook lives as long as the object
  // does.
  ComPtr<IOxPlugin3> plugin = TPluginObject::Create();
  host.browse.id = 1;
  host.browse.command = 0;
  ASSERT_EQ(plugin->Run(&host), S_OK);

  // A bare message number is translated before the host shows it.
  ChybaVOkne(u"5000061");
  EXPECT_EQ(host.ShownErrors(), std::vector<String>{u"Je třeba spustit instalaci pluginu!"});

  // When the host cannot show it, the platform's own box does.
  host.FailNthCallOf(u"ShowError", 2, E_FAIL, u"host busy");
  ChybaVOkne(u"Chyba v okně");
  EXPECT_EQ(okna.texty, std::vector<String>{u"Chyba v okně"});

  // The hook goes with the object: the platform's box shows what nobody handles.
  plugin.Reset();
  ChybaVOkne(u"Po konci");
  EXPECT_EQ(okna.texty.back(), u"Po konci");
  // The count stays at two: after the object was released no error went to the host.
  EXPECT_EQ(host.ShownErrors().size(), 2u);
  // Removes the test driver before the local Okna goes out of scope.
  SysSetWindowDriver(nullptr);
}

// ---- The two dispatchers --------------------------------------------------------------------------

std::vector<String> g_akce;  // what the test action objects did, in order

class ZkusebniAkce final : public TplgAkcePrehledu {
 public:
  explicit ZkusebniAkce(String popis) : popis_(std::move(popis)) {}
  // Records the release, which shows the dispatcher freed the object.
  ~ZkusebniAkce() override { g_akce.push_back(popis_ + u" freed"); }
  String SpustAkci(StringView guid) override {
    g_akce.push_back(popis_ + u" runs " + String(guid));
    // The dispatcher tests do not use this result.
    return u"ignored";
  }

 private:
  // Built from the browse and editor, or from the host browse, by the factory functions below.
  String popis_;
};

// The editor pointer is dereferenced, so this factory needs a browse definition that names an
// editor class.
std::unique_ptr<TplgAkcePrehleduBase> VytvorAkci(IOstrel*, TplgBrowse browse, const TplgTridaEditoru* editor) {
  return std::make_unique<ZkusebniAkce>(Format(u"browse %d with %s", {static_cast<int>(browse), editor->Jmeno}));
}
std::unique_ptr<TplgAkcePrehleduBase> VytvorAkciTab(IOstrel*, const TplgExtAkceDef& definice) {
  return std::make_unique<ZkusebniAkce>(Format(u"host browse %d", {definice.BrowseID}));
}

// A class with both factories, for a plug-in browse and for a host browse.
constinit const TplgTridaAkci TridaZkusebniAkce{
    .Jmeno = u"TZkusebniAkce", .Create = &VytvorAkci, .CreateTab = &VytvorAkciTab};
// A class with no factories at all, which the dispatchers must report by name.
constinit const TplgTridaAkci TridaBezKonstruktoru{.Jmeno = u"TNepostavena"};
constinit const TplgTridaEditoru TridaEditoru{.Jmeno = u"TfedZkouska"};

class Dispecer : public ::testing::Test {
 protected:
  // g_akce is shared by all tests, so each starts with it empty.
  void SetUp() override { g_akce.clear(); }

  // Entry 0 is left empty; the browses with idents 1 to 3 have no class, a full class with editor,
  // and a class that cannot be built.
  const TplgVychoziNastaveniBrowse prehledy_[4] = {
      {},
      {.SelfIdent = static_cast<TplgBrowse>(1), .JmenoView = u"hvw_A"},
      {.SelfIdent = static_cast<TplgBrowse>(2),
       .JmenoView = u"hvw_B",
       .DMAkceClass = &TridaZkusebniAkce,
       .EditorClass = &TridaEditoru},
      {.SelfIdent = static_cast<TplgBrowse>(3), .JmenoView = u"hvw_C", .DMAkceClass = &TridaBezKonstruktoru}};
  // Host browse 86 is listed twice, first without a class; 11 has a full class and 12 one that
  // cannot be built.
  const TplgExtAkceDef extAkce_[5] = {{},
                                      {.BrowseID = 86},
                                      {.BrowseID = 86, .DMAkceClass = &TridaZkusebniAkce},
                                      {.BrowseID = 11, .DMAkceClass = &TridaZkusebniAkce},
                                      {.BrowseID = 12, .DMAkceClass = &TridaBezKonstruktoru}};
  TplgDefinice definice_{TplgSadaDefinic{.Prehledy = prehledy_, .ExtAkce = extAkce_}};
  ScriptedSession host_;
  // The dispatchers receive this session wrapped as an Ostrel.
  Ostrel ostrel_{&host_};
};

TEST_F(Dispecer, ABrowseActionIsCreatedForTheBrowseAndItsEditorRunOnceAndFreed) {
  plgSpustAkciPrehledu(definice_, ostrel_, static_cast<TplgBrowse>(2), u"{G}");
  // One object: created with the browse and its editor, run with the GUID, then freed.
  EXPECT_EQ(g_akce, (std::vector<String>{u"browse 2 with TfedZkouska runs {G}", u"browse 2 with TfedZkouska freed"}));
}

TEST_F(Dispecer, ABrowseWithoutActionClassDoesNothing) {
  plgSpustAkciPrehledu(definice_, ostrel_, static_cast<TplgBrowse>(1), u"{G}");
  EXPECT_TRUE(g_akce.empty());
}

TEST_F(Dispecer, TheFirstExternalActionOfTheHostBrowseDecidesEvenWithoutClass) {
  // The first entry for browse 86 has no class, so the second entry's class is never used.
  plgSpustExterniAkci(definice_, ostrel_, 86, u"{G}");
  EXPECT_TRUE(g_akce.empty());
  // A host browse without any entry does nothing and raises no error.
  plgSpustExterniAkci(definice_, ostrel_, 99, u"{G}");
  EXPECT_TRUE(g_akce.empty());
  plgSpustExterniAkci(definice_, ostrel_, 11, u"{H}");
  EXPECT_EQ(g_akce, (std::vector<String>{u"host browse 11 runs {H}", u"host browse 11 freed"}));
}

TEST_F(Dispecer, AClassThatCannotBeCreatedIsAnErrorNamingIt) {
  for (const auto& spust : std::vector<std::function<void()>>{
           [&] { plgSpustAkciPrehledu(definice_, ostrel_, static_cast<TplgBrowse>(3), u"{G}"); },
           [&] { plgSpustExterniAkci(definice_, ostrel_, 12, u"{G}"); }}) {
    try {
      spust();
      ADD_FAILURE() << "no error";
    } catch (const Exception& chyba) {
      // The error message must name the class that could not be built.
      EXPECT_NE(chyba.Message().find(u"TNepostavena"), String::npos);
    }
  }
}

// ---- Exception policy ------------------------------------------------------------------------------

// What leaves the policy: the exception's kind and message.
struct Odchod {
  // Set when an EOSError left the policy.
  bool osChyba;
  // Set when an EOleException left the policy; kod then holds its error code.
  bool oleChyba;
  HRESULT kod;
  String zprava;
};

Odchod PoPolitice(const std::function<void()>& beh) {
  // Each catch below checks that the policy released this lock before the exception left it.
  SysLockWindowUpdate(0x99);  // a window frozen when the failure came
  try {
    plgPolitikaVyjimekBehu(beh);
  } catch (const EOSError& chyba) {
    EXPECT_EQ(SysGetLockedWindow(), 0);
    return {true, false, 0, chyba.Message()};
  } catch (const EOleException& chyba) {
    EXPECT_EQ(SysGetLockedWindow(), 0);
    return {false, true, chyba.ErrorCode(), chyba.Message()};
  } catch (const Exception& chyba) {
    EXPECT_EQ(SysGetLockedWindow(), 0);
    return {false, false, 0, chyba.Message()};
  }
  ADD_FAILURE() << "nothing left the policy";
  // Only reached when the body did not throw, so the lock is released here instead.
  SysLockWindowUpdate(0);
  return {};
}

// A subclass shows that any kind derived from EOSError is recognised, not just EOSError itself.
class ChybaOS final : public EOSError {
 public:
  using EOSError::EOSError;
};

TEST(PolitikaVyjimek, FaultsOfTheOperatingSystemKindLeaveAsPlainFaultsWithTheirMessage) {
  const Odchod os = PoPolitice([] { throw ChybaOS(u"Access violation at address 0"); });
  EXPECT_TRUE(os.osChyba);
  EXPECT_EQ(os.zprava, u"Access violation at address 0");

  // A standard library exception leaves as an EOSError with its what() text as the message.
  const Odchod knihovna = PoPolitice([] { throw std::out_of_range("vector::at"); });
  EXPECT_TRUE(knihovna.osChyba);
  EXPECT_EQ(knihovna.zprava, u"vector::at");
}

TEST(PolitikaVyjimek, OtherErrorsKeepTheirKindWithMessageNumbersTranslated) {
  // The host's error keeps its kind and HRESULT, while its bare message number becomes the message
  // text.
  const Odchod hostitel = PoPolitice([] { throw EOleException(u"5000061", static_cast<HRESULT>(0x80040E14)); });
  EXPECT_TRUE(hostitel.oleChyba);
  EXPECT_EQ(hostitel.kod, static_cast<HRESULT>(0x80040E14));
  EXPECT_EQ(hostitel.zprava, u"Je třeba spustit instalaci pluginu!");

  // Text that is more than a bare number is left as it is.
  const Odchod vlastni = PoPolitice([] { throw Exception(u"Chyba 5000061"); });
  EXPECT_FALSE(vlastni.osChyba);
  EXPECT_EQ(vlastni.zprava, u"Chyba 5000061");
}

TEST(PolitikaVyjimek, ABodyThatSucceedsLeavesTheWindowAlone) {
  SysLockWindowUpdate(0x98);
  plgPolitikaVyjimekBehu([] {});
  // Without a failure the policy does not touch the locked window.
  EXPECT_EQ(SysGetLockedWindow(), 0x98);
  SysLockWindowUpdate(0);
}

// ---- Unattended mode -----------------------------------------------------------------------------

TEST(AutomatickyRezim, TakesTheHostsCommandLineSwitch) {
  AutomatickaInstalace = false;
  // The switch is XX in any case after one slash or dash, and may be followed by more text; a
  // single X, no prefix, two dashes, another letter or a space after the prefix do not count.
  const std::vector<std::pair<const char*, bool>> pripady = {
      {"/XX", true}, {"-xx", true}, {"-xXinstall", true}, {"/X", false}, {"XX", false},
      {"--XX", false}, {"-XY", false}, {"/ XX", false}};
  for (const auto& [parametr, ocekavano] : pripady) {
    // The switch is the third argument, after another switch.
    const char* argv[] = {"Ostrel.exe", "/SQL", parametr};
    SysSetCommandLine(3, argv);
    EXPECT_EQ(plgAutomatickyRezim(), ocekavano) << parametr;
  }
  const char* bezParametru[] = {"Ostrel.exe"};
  SysSetCommandLine(1, bezParametru);
  EXPECT_FALSE(plgAutomatickyRezim());
  // With no switch on the command line, the global flag alone turns on unattended mode.
  AutomatickaInstalace = true;
  EXPECT_TRUE(plgAutomatickyRezim());
  AutomatickaInstalace = false;
  SysSetCommandLine(-1, nullptr);
}

}  // namespace
