// The lines' browse actions: a new line belongs to the document whose lines were opened, takes its
// stock item from the host's pick (the warehouse put back) or the bar-code window, a return line
// settles an outstanding loan picked or scanned, several picked loans are returned whole without
// an editor; the delete guard's messages; the generation of a return document, which leaves
// nothing behind unless its editor saved it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/plgObjekt.h"
#include "dispensary/VydejnaSada.h"
#include "dispensary/dmQDPohyby.h"
#include "rtl/Convert.h"
#include "vcl/Keyboard.h"

namespace vydejna_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr StringView kGuidZPrikazu = u"{1F3C4BB6-357B-4949-AC0E-CA3EAB407B4B}";
constexpr StringView kGuidGenerovani = u"{169C53BF-CF05-46B2-9671-372BA2C7D826}";

// The condition on the outstanding loans of realized documents of warehouse 001 that the test's
// header context (organization 5, order 30, cost centre 200, employee 12) gives.
const String kVydejeKVraceni =
    u"hvw_QDPohybyVydejRO.Mnozstvi>hvw_QDPohybyVydejRO.MnozstviVracene and hvw_QDPohybyVydejRO.spotreba=0 and "
    u"exists(select * from KTabQDDoklady D where D.ID=hvw_QDPohybyVydejRO.IDDoklad and D.realizovano=1 and "
    u"D.CisloSkladu=N'001' and D.IDOrg=5 and D.IDZakazka=30 and D.CisloStrediska=N'200' and D.IDZam=12 )";

class NovaPolozka : public SezeniVydejny {
 protected:
  NovaPolozka() {
    KontextHlavicky.IDDoklad = 7;
    KontextHlavicky.IDOrg = 5;
    KontextHlavicky.IDZakazka = 30;
    KontextHlavicky.CisloStrediska = u"200";
    KontextHlavicky.IDZam = 12;
    KontextHlavicky.IDKontOs = 8;
    host.OnQuery(u"select case when realizovano=1 then 1 else 0 end from KTabQDDoklady where ID=7")
        .Returns({u""}, {{Variant(0)}});
    CarovyKod(false);
  }
  void CarovyKod(bool zapnuto) {
    host.OnQuery(u"select VyberPolBC from KTabQDKonfigurace where ID=0").Returns({u"VyberPolBC"}, {{Variant(zapnuto)}});
  }
  // Runs the command on the loan-line or return-line browse; answers the record the editor got
  // ("IDDoklad|IDStavSkladu|IDKolegy"), empty when no editor opened.
  std::string Spust(bool vydej, StringView guid = {}) {
    const TplgBrowse browse = vydej ? bQDPohybyVydej : bQDPohybyPrijem;
    VPrehledu(host, browse);
    std::string zaznam;
    g_uzivatel = [&](TZkusebniEditor& editor) {
      zaznam = ToUtf8(editor.Pole(u"IDDoklad").AsString() + u"|" + editor.Pole(u"IDStavSkladu").AsString() + u"|" +
                      editor.Pole(u"IDKolegy").AsString());
      editor.SetModalResult(mrCancel);
    };
    struct Konec {
      ~Konec() { g_uzivatel = nullptr; }
    } konec;
    TdmQDPohyby akce(ostrel, browse, &TridaZkusebnihoEditoru);
    akce.SpustAkci(guid.empty() ? StringView(Vydejna().Prehled(browse)->GUID_ActionNew) : guid);
    return zaznam;
  }
  // The host calls of the pick, in order.
  std::vector<std::string> Vyber() const {
    std::vector<std::string> volani;
    for (const HostCall& c : host.Calls())
      if (c.method.find(u"Warehouse") != String::npos || c.method.starts_with(u"SelectFromBrowse"))
        volani.push_back(ToUtf8(c.Text()));
    return volani;
  }
};

TEST_F(NovaPolozka, OutsideADocumentOrOnARealizedOneNoLineIsCreated) {
  struct Pripad {
    int32_t doklad;
    int32_t realizovano;
    const char16_t* hlaska;
  };
  for (const Pripad& p : {Pripad{0, 0, u"Nelze zakládat položku mimo doklad."},
                          Pripad{7, 1, u"Doklad je již realizován. Nelze přidat novou položku."}}) {
    SCOPED_TRACE(ToUtf8(p.hlaska));
    host.ClearLog();
    KontextHlavicky.IDDoklad = p.doklad;
    host.OnQuery(u"select case when realizovano=1 then 1 else 0 end from KTabQDDoklady where ID=7")
        .Returns({u""}, {{Variant(p.realizovano)}});
    for (const bool vydej : {true, false}) EXPECT_EQ(Spust(vydej), "");
    EXPECT_THAT(host.ShownErrors(), ElementsAre(p.hlaska, p.hlaska));
    EXPECT_THAT(Vyber(), IsEmpty());
  }
}

// A loan line: the stock item is picked from the host's stock items; the session's warehouse is
// put back whatever the pick did.
TEST_F(NovaPolozka, ALoanLinePicksItsStockItemAndTheWarehouseIsPutBack) {
  const std::vector<std::string> vyber{"GetCurrentWarehouse()", "SelectFromBrowse(8, ID, , Výběr nářadí k zapůjčení, 0)",
                                       "SetCurrentWarehouse(001)"};
  host.QueuePick(Variant(50));
  EXPECT_EQ(Spust(true), "7|50|");
  EXPECT_EQ(Vyber(), vyber);

  host.ClearLog();
  host.QueuePickCancelled();
  EXPECT_EQ(Spust(true), "");
  EXPECT_EQ(Vyber(), vyber);

  host.ClearLog();
  host.FailNthCallOf(u"SelectFromBrowse", 3, E_FAIL, u"porucha");
  EXPECT_THROW(Spust(true), Exception);
  EXPECT_EQ(Vyber(), vyber);
}

// "Nový (z příkazu/operace)" offers only the tools the document's production order (and
// operation) names; on a document without an order it is the plain new line, and once it ended,
// also by an error, the next new line is plain again.
TEST_F(NovaPolozka, ANewLineFromTheOrderOffersOnlyItsTools) {
  KontextHlavicky.Operace_IDPrikaz = 20;
  KontextHlavicky.Operace_Doklad = 10;
  KontextHlavicky.Operace_Alt = u"A";
  host.QueuePick(Variant(50));
  EXPECT_EQ(Spust(true, kGuidZPrikazu), "7|50|");
  host.FailNthCallOf(u"SelectFromBrowse", 2, E_FAIL, u"porucha");
  EXPECT_THROW(Spust(true, kGuidZPrikazu), Exception);
  host.QueuePick(Variant(51));
  EXPECT_EQ(Spust(true), "7|51|");
  KontextHlavicky.Operace_IDPrikaz = 0;
  host.QueuePick(Variant(52));
  EXPECT_EQ(Spust(true, kGuidZPrikazu), "7|52|");
  std::vector<String> podminky;
  for (const HostCall& c : host.CallsOf(u"SelectFromBrowse")) podminky.push_back(c.arguments[2]);
  const String zPrikazu =
      u"TabStavSkladu.IDKmenZbozi IN (SELECT PrNV.Naradi FROM TabPrNVazby PrNV WHERE PrNV.IDPrikaz=20 AND "
      u"dbo.hf_GetPrPDokladForPrNV(PrNV.ID)=10 AND (ISNULL(PrNV.AltOperace,'')='' OR PrNV.AltOperace=N'A') AND "
      u"PrNV.Uzavreno=0 AND PrNV.IDOdchylkyDo IS NULL)";
  EXPECT_THAT(podminky, ElementsAre(zPrikazu, zPrikazu, u"", u""));
  ExpectAllValidTsql({u"SELECT * FROM TabStavSkladu WHERE " + zPrikazu});
}

// A return line: the outstanding loans of the header are offered; one picked loan opens the
// editor, several are (after the question) returned whole without an editor, or not at all.
TEST_F(NovaPolozka, AReturnLineSettlesOnePickedLoanOrSeveralAreReturnedWhole) {
  host.QueuePick(Variant(31), Variant(50));
  EXPECT_EQ(Spust(false), "7|50|31");
  const auto vyber = host.CallsOf(u"SelectFromBrowseEx");
  ASSERT_EQ(vyber.size(), 1u);
  EXPECT_THAT(vyber[0].arguments,
              ElementsAre(IntToStr(HostitelskeCislo(bQDPohybyVydejRO)), u"ID", u"IDStavSkladu", kVydejeKVraceni,
                          u"Výběr nářadí k vrácení", u"0", u"-1", u"False", u"1"));
  ExpectAllValidTsql({u"SELECT * FROM hvw_QDPohybyVydejRO WHERE " + kVydejeKVraceni});

  const String vraceni =
      u"insert into KTabQDPohyby(IDDoklad, IDStavSkladu, IDVyrCis, IDKolegy, Mnozstvi, Spotreba)\r"
      u"  select 7, IDStavSkladu, IDVyrCis, ID, mnozstvi-isnull(mnozstviVracene,0.0), 0\r"
      u"    from KTabQDPohyby\r"
      u"    where ID in (31,32,33)";
  for (const int32_t odpoved : {IDYES, IDNO, IDCANCEL}) {
    SCOPED_TRACE(odpoved);
    host.ClearLog();
    host.QueuePick(Variant(u"31,32,33"), Variant(u"50,50,51"));
    host.QueueYesNoCancel(odpoved);
    EXPECT_EQ(Spust(false), "") << "no editor";
    EXPECT_THAT(host.CallsOf(u"AskYesNoCancel"),
                ElementsAre(HostCall{u"AskYesNoCancel", {u"Opravdu chcete vrátit veškeré označené nářadí?", u"-1"}}));
    EXPECT_EQ(host.ExecutedBatches(), odpoved == IDYES ? std::vector<String>{vraceni} : std::vector<String>{});
    EXPECT_EQ(host.CallsOf(u"RefreshBrowse").size(), odpoved == IDYES ? 1u : 0u);
  }

  // IDs the host hands back reach SQL only as integers.
  host.ClearLog();
  host.QueuePick(Variant(u"31,32) OR (1=1"), Variant(u"50"));
  EXPECT_THROW(Spust(false), Exception);
  EXPECT_THAT(host.ExecutedBatches(), IsEmpty());
}

// With the bar-code switch on, a new line starts with the bar-code window: a loan takes the item
// it finds; a return whose code fits several loans lets the user choose the loan of that item.
TEST_F(NovaPolozka, WithTheBarCodeSwitchTheWindowFindsTheItemAndTheLoan) {
  SysSetKeyboardLayout(kLayoutUS);
  CarovyKod(true);
  host.OnQueryContaining(u"select SS.ID, 0 \r  from tabBarCodeZbo BC").Returns({u"ID", u""}, {{Variant(50), Variant(0)}});
  host.OnQueryContaining(u"select SS.ID, P.ID \r  from tabBarCodeZbo BC")
      .Returns({u"ID", u"ID"}, {{Variant(50), Variant(31)}, {Variant(50), Variant(32)}});
  ScriptedDriver driver;
  driver.When(u"TfrmZadejBarCode").Scan(u"8595\r");
  driver.When(u"TZkusebniEditor");
  driver.When(u"TfrmZadejBarCode").Scan(u"8595\r");
  driver.When(u"TZkusebniEditor");
  host.QueuePick(Variant(32));
  EXPECT_EQ(Spust(true), "7|50|");
  EXPECT_EQ(Spust(false), "7|50|32");
  EXPECT_THAT(driver.Failures(), IsEmpty());
  const auto vyber = host.CallsOf(u"SelectFromBrowse");
  ASSERT_EQ(vyber.size(), 1u);
  EXPECT_EQ(vyber[0].arguments[0], IntToStr(HostitelskeCislo(bQDPohybyVydejRO)));
  EXPECT_EQ(vyber[0].arguments[2], u"hvw_QDPohybyVydejRO.IDStavSkladu=50 \rand " + kVydejeKVraceni);
  // The return mode looked up the code with the header's filters.
  bool hledano = false;
  for (const String& sql : host.OpenedQueries())
    hledano = hledano || (sql.starts_with(u"select SS.ID, P.ID") &&
                          sql.find(u" and D.IDOrg=5 and D.IDZakazka=30 and D.CisloStrediska=N'200' and D.IDZam=12") !=
                              String::npos);
  EXPECT_TRUE(hledano);
}

// ---- Delete --------------------------------------------------------------------------------

TEST_F(NovaPolozka, TheGuardsMessageNumbersAreShownAsTheirTexts) {
  struct Pripad {
    const char16_t* chyba;
    const char16_t* zobrazena;
  };
  for (const Pripad p : {Pripad{u"5050049", u"Doklad je již realizován."},
                         Pripad{u"5050062", u"Položka již byla vrácena - nelze smazat."},
                         Pripad{u"Timeout expired", u"Timeout expired"}}) {
    SCOPED_TRACE(ToUtf8(p.chyba));
    host.ClearLog();
    VPrehledu(host, bQDPohybyVydej, Variant(31));
    host.QueueYesNo(true);
    host.OnQueryContaining(u"DELETE KTabQDPohyby WHERE ID=@ID").Fails(p.chyba);
    TdmQDPohyby akce(ostrel, bQDPohybyVydej, nullptr);
    EXPECT_NO_THROW(akce.SpustAkci(Vydejna().Prehled(bQDPohybyVydej)->GUID_ActionDelete));
    EXPECT_THAT(host.ShownErrors(), ElementsAre(p.zobrazena));
  }
}

// ---- Return generation -------------------------------------------------------------------------

const String kKVraceni =
    u"declare @s nvarchar(max)\rset @s=(select convert(nvarchar(10),P.ID)+',' \r"
    u"          from KTabQDPohyby P \r"
    u"            INNER JOIN KTabQDDoklady D ON (D.ID=P.IDDoklad AND D.Realizovano=1) \r"
    u"          where P.IDKolegy is null \r"
    u"            and P.Mnozstvi>P.MnozstviVracene and P.spotreba=0 \r"
    u"            and P.ID in (31,32,33)\r"
    u"          FOR XML PATH ('')) \r"
    u"select @s";
const String kVstupy =
    u"select VstupOrg, VstupZakazka, VstupStredisko, VstupPrac, VstupPrikaz, VstupOperace, VstupZam from KTabQDRady "
    u"where Rada=N'V'";

// The batch that creates return document number ... of series V in warehouse 001 with the nine
// header values, for the loan lines 31 and 32.
String Davka(const std::vector<const char16_t*>& hodnoty) {
  String davka =
      u"declare @rada nvarchar(10), @Cislo int, @CisloSkladu nvarchar(30), @IDD int \r"
      u"select @rada=N'V', @CisloSkladu=N'001' \r"
      u"begin transaction \r"
      u"set @Cislo=isnull((select max(Cislo)+1 from KTabQDDoklady where Rada=@rada and DruhPohybu=1 and "
      u"CisloSkladu=@CisloSkladu),1) \r"
      u"insert into KTabQDDoklady(Rada, Cislo, CisloSkladu, IDOrg, IDZakazka, CisloStrediska, IDPrac, Operace_IDPrikaz, "
      u"Operace_Doklad, Operace_Alt, IDZam, IDKontOs, DruhPohybu) \r"
      u"  values(@rada,@Cislo,@CisloSkladu, \r";
  for (const char16_t* h : hodnoty) davka += u"         " + String(h) + u", \r";
  return davka +
         u"         1) \r"
         u"if @@error<>0 goto CHYBAROLLBACK \r"
         u"set @IDD=scope_identity() \r"
         u"insert into KTabQDPohyby(IDDoklad, IDStavSkladu, IDVyrCis, IDKolegy, Mnozstvi, Spotreba) \r"
         u"  select @IDD, IDStavSkladu, IDVyrCis, ID, mnozstvi-isnull(mnozstviVracene,0.0), 0 \r"
         u"    from KTabQDPohyby \r"
         u"    where ID in (31,32) \r"
         u"if @@error<>0 goto CHYBAROLLBACK \r"
         u"commit \r"
         u"goto KONEC \r"
         u"CHYBAROLLBACK: \r"
         u"if @@trancount>0 rollback \r"
         u"set @IDD=0 \r"
         u"KONEC: \r"
         u"select isnull(@IDD,0)";
}

const String kSmazani =
    u"declare @IDDoklad int\rset @IDDoklad=90\rbegin transaction\r"
    u"delete from KTabQDPohyby where IDDoklad=@IDDoklad\rif @@error<>0 goto CHYBAROLLBACK\r"
    u"delete from KTabQDDoklady where ID=@IDDoklad\rif @@error<>0 goto CHYBAROLLBACK\r"
    u"commit\rreturn\rCHYBAROLLBACK:\rif @@trancount>0 rollback";

// The common value of each header column of the loans' documents, NULL where they differ.
const std::vector<String> kSpolecneSloupce{u"IDOrg",  u"IDZakazka", u"CisloStrediska", u"IDPrac", u"Prikaz",
                                           u"Prikaz", u"Doklad",    u"Alt",            u"IDZam",  u"IDKontOs"};

class GenerovaniVratky : public SezeniVydejny {
 protected:
  // Loan lines 31, 32 and 33 marked; 33 was returned already. One return series, V, with the
  // switches given.
  void Svet(std::vector<int32_t> vstupy, std::vector<Variant> spolecne = {}) {
    VPrehledu(host, bQDPohybyVydejRO, Variant(31));
    host.browse.markedIds = {31, 32, 33};
    host.OnQuery(kKVraceni).Returns({u""}, {{Variant(u"31,32,")}});
    host.OnQuery(u"select Rada from KTabQDRady where pohyb in (0,2)").Returns({u"Rada"}, {{Variant(u"V")}});
    std::vector<Variant> v;
    for (const int32_t s : vstupy) v.push_back(Variant(s));
    host.OnQuery(kVstupy).Returns({u"VstupOrg", u"VstupZakazka", u"VstupStredisko", u"VstupPrac", u"VstupPrikaz",
                                   u"VstupOperace", u"VstupZam"},
                                  {v});
    if (spolecne.empty()) spolecne.assign(10, Variant::Null());
    host.OnQueryContaining(u"SELECT CASE WHEN MIN(ISNULL(D.IDOrg,0))=MAX(ISNULL(D.IDOrg,0)) THEN MIN(D.IDOrg) END")
        .Returns(kSpolecneSloupce, {spolecne});
    host.OnQueryContaining(u"declare @rada nvarchar(10)").Returns({u""}, {{Variant(90)}});
  }
  void Generuj() {
    TdmQDPohybyVydejRO akce(ostrel, bQDPohybyVydejRO, nullptr);
    akce.SpustAkci(kGuidGenerovani);
  }
  String VytvoreniDokladu() const {
    for (const String& sql : host.OpenedQueries())
      if (sql.starts_with(u"declare @rada")) return sql;
    return {};
  }
};

TEST_F(GenerovaniVratky, TheEditorSavesTheDocumentOrItIsRemovedAgain) {
  for (const bool ulozeno : {true, false}) {
    SCOPED_TRACE(ulozeno);
    host.ClearLog();
    Svet({0, 0, 0, 0, 0, 0, 0});
    HlavickaUlozena = true;  // left over: the generation starts without it
    host.onEditRecord = [&](int32_t, const String&) {
      EXPECT_FALSE(HlavickaUlozena);
      HlavickaUlozena = ulozeno;  // what the document editor's validation does
    };
    Generuj();
    EXPECT_EQ(VytvoreniDokladu(), Davka({u"NULL", u"NULL", u"NULL", u"NULL", u"NULL", u"NULL", u"NULL", u"NULL", u"NULL"}))
        << "all switches 0: the header carries only series, number and warehouse";
    EXPECT_THAT(host.CallsOf(u"EditRecord"),
                ElementsAre(HostCall{u"EditRecord", {IntToStr(HostitelskeCislo(bQDDokladyPrijem)),
                                                     u"hvw_QDDokladyPrijem.ID=90"}}));
    EXPECT_EQ(host.ExecutedBatches(), ulozeno ? std::vector<String>{} : std::vector<String>{kSmazani});
    EXPECT_EQ(host.CallsOf(u"RefreshBrowse").size(), ulozeno ? 1u : 2u);
    for (const String& sql : host.OpenedQueries())
      EXPECT_EQ(sql.find(u"MIN(ISNULL"), String::npos) << "nothing to consolidate";
  }
}

// The host opens the generated document in the document editor, as a command of the return
// browse in a session of its own: saved there, the document stays; cancelled, it goes.
TEST_F(GenerovaniVratky, TheDocumentEditorOpenedByTheHostDecidesWhetherTheDocumentStays) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    host.ClearLog();
    Svet({0, 0, 0, 0, 0, 0, 0});
    ScriptedSession vnoreny;
    PripravHostitele(vnoreny);
    vnoreny.StrictStatements();
    vnoreny.SetOwner(&host);
    VPrehledu(vnoreny, bQDDokladyPrijem, Variant(90));
    vnoreny.OnQuery(NacteniZaznamu(tQDDoklady, 90))
        .Returns(NactenyZaznam(tQDDoklady, {{u"ID", Variant(90)}, {u"Rada", Variant(u"V")}, {u"Cislo", Variant(4)},
                                            {u"CisloSkladu", Variant(u"001")}, {u"DruhPohybu", Variant(1)},
                                            {u"Realizovano", Variant(false)}}));
    vnoreny.OnQueryMatching("^UPDATE KTabQDDoklady SET").Returns({u""}, {{Variant(90)}});
    vnoreny.OnQuery(u"UPDATE KTabQDDoklady SET BlokovaniEditoru=NULL WHERE ID=90");
    vnoreny.OnQueryContaining(u"from KTabQDRady\r  where rada=N'V'").Returns(
        {u"", u"", u"", u"", u"", u"", u"", u""}, {std::vector<Variant>(8, Variant(0))});
    vnoreny.OnQuery(u"select AutoZahPorPrvPol from KTabQDKonfigurace where ID=0").Returns({u""}, {{Variant(false)}});
    vnoreny.OnQuery(u"select count(*) from KTabQDPohyby where IDDoklad=90").Returns({u""}, {{Variant(2)}});
    host.onEditRecord = [&](int32_t, const String&) {
      plgSpustAkciPrehledu(Vydejna(), Ostrel(&vnoreny), bQDDokladyPrijem,
                           Vydejna().Prehled(bQDDokladyPrijem)->GUID_ActionEdit);
    };
    ScriptedDriver driver;
    driver.When(u"TfedQDDoklady")
        .Expect(u"btPolozky", u"Caption", u"Položky [Počet: 2]   (F12)")
        .Expect(u"TabSheetEdit1", u"Caption", u"1 - Vratka nářadí")
        .Click(ok ? u"ButtonOK" : u"ButtonStorno");
    Generuj();
    EXPECT_THAT(driver.Failures(), IsEmpty());
    EXPECT_EQ(host.ExecutedBatches(), ok ? std::vector<String>{} : std::vector<String>{kSmazani});
    EXPECT_THAT(vnoreny.Violations(), IsEmpty());
    ExpectAllValidTsql(vnoreny.OpenedQueries());
  }
}

// The header takes the values all the loans' documents share, each only where the series shows
// its input; the production order of the operation only when order, operation and alternative
// are all shared.
TEST_F(GenerovaniVratky, TheHeaderTakesTheSharedValuesOfTheInputsTheSeriesShows) {
  struct Pripad {
    std::vector<int32_t> vstupy;
    std::vector<Variant> spolecne;
    std::vector<const char16_t*> hodnoty;
  };
  const Variant N = Variant::Null();
  const Pripad pripady[] = {
      // Different employees: none on the return.
      {{0, 0, 0, 0, 0, 0, 2}, {N, N, N, N, N, N, N, N, N, N}, {u"NULL", u"NULL", u"NULL", u"NULL", u"NULL", u"NULL",
                                                                 u"NULL", u"NULL", u"NULL"}},
      // The same employee.
      {{0, 0, 0, 0, 0, 0, 2}, {N, N, N, N, N, N, N, N, Variant(12), N},
       {u"NULL", u"NULL", u"NULL", u"NULL", u"NULL", u"NULL", u"NULL", u"12", u"NULL"}},
      // Everything shared, everything shown.
      {{1, 1, 1, 1, 1, 1, 1},
       {Variant(5), Variant(30), Variant(u"200"), Variant(40), Variant(20), Variant(20), Variant(10), Variant(u"A"),
        Variant(12), Variant(8)},
       {u"5", u"30", u"N'200'", u"40", u"20", u"10", u"N'A'", u"12", u"8"}},
      // Shown but not shared (order without operation), or shared but hidden.
      {{0, 0, 1, 0, 1, 0, 0}, {Variant(5), N, Variant(u" "), N, Variant(20), N, N, N, Variant(12), Variant(8)},
       {u"NULL", u"NULL", u"NULL", u"NULL", u"20", u"NULL", u"NULL", u"NULL", u"NULL"}},
  };
  for (const Pripad& p : pripady) {
    host.ClearLog();
    Svet(p.vstupy, p.spolecne);
    host.onEditRecord = [](int32_t, const String&) { HlavickaUlozena = true; };
    Generuj();
    EXPECT_EQ(VytvoreniDokladu(), Davka(p.hodnoty));
  }
  const String spolecne = host.OpenedQueries().at(3);
  EXPECT_TRUE(spolecne.starts_with(u"SELECT CASE WHEN MIN(ISNULL(D.IDOrg,0))=MAX(ISNULL(D.IDOrg,0)) THEN MIN(D.IDOrg) "
                                   u"END, \r"))
      << ToUtf8(spolecne);
  EXPECT_TRUE(spolecne.ends_with(u"  from KTabQDPohyby P \r    inner join KTabQDDoklady D on D.ID=P.IDDoklad \r"
                                 u"  where P.ID in(31,32) \r"))
      << ToUtf8(spolecne);
  EXPECT_THAT(ToUtf8(spolecne),
              HasSubstr("CASE WHEN MIN(ISNULL(D.Operace_IDPrikaz,0))=MAX(ISNULL(D.Operace_IDPrikaz,0)) AND "
                        "MIN(ISNULL(D.Operace_Doklad,0))=MAX(ISNULL(D.Operace_Doklad,0)) AND "
                        "MIN(ISNULL(D.Operace_Alt,''))=MAX(ISNULL(D.Operace_Alt,'')) THEN MIN(D.Operace_Alt) END"));
}

TEST_F(GenerovaniVratky, NothingOutstandingOrNoRowOrACancelledSeriesGeneratesNothing) {
  // Everything marked was returned already (or is consumption, or unrealized).
  Svet({0, 0, 0, 0, 0, 0, 0});
  host.OnQuery(kKVraceni).Returns({u""}, {{Variant::Null()}});
  Generuj();
  EXPECT_THAT(host.ShownInfos(), ElementsAre(u"Žádná položka není určena k vrácení."));
  // No current row.
  host.ClearLog();
  host.browse.currentId = Variant();
  Generuj();
  EXPECT_THAT(host.Calls(), ElementsAre(HostCall{u"GetCurrentId", {}}));
  // Two return series and the pick cancelled.
  host.ClearLog();
  Svet({0, 0, 0, 0, 0, 0, 0});
  host.OnQuery(u"select Rada from KTabQDRady where pohyb in (0,2)").Returns({u"Rada"}, {{Variant(u"V")}, {Variant(u"W")}});
  host.QueuePickCancelled();
  Generuj();
  EXPECT_EQ(VytvoreniDokladu(), u"");
  // The server created nothing.
  host.ClearLog();
  Svet({0, 0, 0, 0, 0, 0, 0});
  host.OnQueryContaining(u"declare @rada nvarchar(10)").Returns({u""}, {{Variant(0)}});
  Generuj();
  EXPECT_THAT(host.ShownErrors(), ElementsAre(u"Chyba při založení hlavičky vratky."));
  EXPECT_THAT(host.CallsOf(u"EditRecord"), IsEmpty());
}

// Whichever host call of a generation fails, a document the batch created is removed again, unless
// its editor saved it.
TEST(GenerovaniVratkyPoruchy, AFaultOfAnyHostCallLeavesNoGeneratedDocument) {
  const TplgDefiniceAkci vynuceni(Vydejna());
  const auto spust = [](ScriptedSession& host) {
    PripravHostitele(host);
    VPrehledu(host, bQDPohybyVydejRO, Variant(31));
    host.browse.markedIds = {31, 32, 33};
    host.OnQuery(kKVraceni).Returns({u""}, {{Variant(u"31,32,")}});
    host.OnQuery(u"select Rada from KTabQDRady where pohyb in (0,2)").Returns({u"Rada"}, {{Variant(u"V")}});
    host.OnQuery(kVstupy).Returns({u"", u"", u"", u"", u"", u"", u""},
                                  {{Variant(1), Variant(0), Variant(0), Variant(0), Variant(0), Variant(0), Variant(2)}});
    host.OnQueryContaining(u"SELECT CASE WHEN MIN(").Returns(kSpolecneSloupce, {std::vector<Variant>(10, Variant(5))});
    host.OnQueryContaining(u"declare @rada nvarchar(10)").Returns({u""}, {{Variant(90)}});
    TdmQDPohybyVydejRO akce(Ostrel(&host), bQDPohybyVydejRO, nullptr);
    akce.SpustAkci(kGuidGenerovani);
  };
  size_t volani = 0;
  {
    ScriptedSession cista;
    spust(cista);
    volani = cista.Calls().size();
  }
  ASSERT_GT(volani, 10u);
  for (size_t k = 1; k <= volani; ++k) {
    ScriptedSession host;
    host.FailNthCall(static_cast<int>(k), E_FAIL, u"porucha");
    HlavickaUlozena = false;
    try {
      spust(host);
    } catch (const Exception& chyba) {
      EXPECT_EQ(chyba.Message(), u"porucha") << k;
    }
    SCOPED_TRACE(ToUtf8(host.Calls().at(k - 1).Text()));
    bool vytvoren = false;
    bool odstranen = false;
    for (const HostCall& c : host.Calls()) {
      if (SUCCEEDED(c.result) && c.method == u"OpenSql" && c.arguments[0].starts_with(u"declare @rada")) vytvoren = true;
      if (SUCCEEDED(c.result) && c.method == u"ExecSql" && c.arguments[0] == kSmazani) odstranen = true;
    }
    EXPECT_EQ(odstranen, vytvoren);
    EXPECT_THAT(host.Violations(), IsEmpty());
  }
}

}  // namespace
}  // namespace vydejna_test
