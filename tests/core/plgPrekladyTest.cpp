// The translation window from the host's commands -5 and -6 against the portal's stand-in: the
// upload of the dispensary's texts, the download of one archive per language, the checks that
// send nothing, every fault of the exchange ending as a line in the memo and a message through the
// host with nothing partial left in the folder, archives whose names would leave their folder,
// and a password that never shows.
#include "PrekladyTestSupport.h"

namespace {

using namespace preklady_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using Fault = TranslationPortal::Fault;

// The portal lists language 5 before language 2, and the memo keeps that order, while the folder
// listing comes back sorted by name.
TEST_F(Preklady, TheDownloadWritesOneArchivePerLanguageReplacingAnOldOne) {
  const std::string archiv5 = Archiv(2);
  const std::string archiv2 = Archiv(13);
  portal.AddLanguage({5, "SK", "Slovenčina", archiv5});
  portal.AddLanguage({2, "EN", "English", archiv2});
  // Writing an old download for language 5 first lets the content check after the run prove that
  // the new archive replaced it.
  std::ofstream(slozka / "PlugKorvex2BrenolLng5.zip") << "staré stažení";
  std::vector<std::u16string> memo;
  // Filled in a Check step before bOK is clicked, while the typed password still sits in its
  // field.
  std::string obrazek;
  driver.When(u"TfrmPreklady")
      .Check([&](IFormView& okno) {
        EXPECT_EQ(okno.Caption(), u"PlugKorvex2Brenol");
        // The folder panel shows for the download; the upload test expects it hidden.
        EXPECT_TRUE(Viditelny(okno, u"PanelCesta"));
        EXPECT_THAT(Memo(okno), IsEmpty());
      })
      .Type(u"EditHeslo", kHeslo)
      .Type(u"ceCesta", u"  " + Slozka() + u"  ")
      .Check([&](IFormView& okno) { obrazek = RenderFormPicture(okno); })
      .Click(u"bOK")
      .Check([&](IFormView& okno) {
        memo = Memo(okno);
        // On success bOK disappears and bStorno becomes a close button; after a fault of the
        // exchange both stay as they were.
        EXPECT_FALSE(Viditelny(okno, u"bOK"));
        EXPECT_EQ(okno.Control(u"bStorno")->text, u"Zavřít");
        // The folder was typed with spaces around it; the field now holds it trimmed.
        EXPECT_EQ(okno.Control(u"ceCesta")->text, Slozka());
      })
      .Click(u"bStorno");
  Spust(plgPrikazPrekladyDoDLL);

  // The names as the system joins a folder and a file.
  const String soubor5 = FromPath(slozka / "PlugKorvex2BrenolLng5.zip");
  const String soubor2 = FromPath(slozka / "PlugKorvex2BrenolLng2.zip");
  // Each language gives three memo lines: its name with its number, the saved file with its size,
  // and a blank line, so two languages give six lines.
  EXPECT_THAT(memo, ElementsAre(u"Slovenčina (5)", soubor5 + u" (" + IntToStr(archiv5.size()) + u" bytes)", u"",
                                u"English (2)", soubor2 + u" (" + IntToStr(archiv2.size()) + u" bytes)", u""));
  // Soubory lists names in sorted order, so language 2's file comes first although it was
  // downloaded second.
  EXPECT_THAT(Soubory(), ElementsAre("PlugKorvex2BrenolLng2.zip", "PlugKorvex2BrenolLng5.zip"));
  EXPECT_EQ(Obsah(slozka / "PlugKorvex2BrenolLng5.zip"), archiv5);
  EXPECT_EQ(Obsah(slozka / "PlugKorvex2BrenolLng2.zip"), archiv2);
  // One GetLanguageFile call per listed language, all between one login and one logoff.
  EXPECT_THAT(portal.Operations(), ElementsAre("Login", "GetLanguages", "GetLanguageFile", "GetLanguageFile", "Logoff"));
  const auto volani = portal.Calls();
  // Both the login name and the user agent carry the plug-in's name, and the API version sent is
  // the plug-in's constant.
  EXPECT_EQ(volani[0].loginName, "PlugKorvex2Brenol");
  EXPECT_EQ(volani[0].apiVer, plgVerzeApiPortalu);
  EXPECT_EQ(volani[0].userAgent, "PlugKorvex2Brenol");
  EXPECT_THAT(host.ShownErrors(), IsEmpty());
  // The window's picture shows a star for each character of the password, never the password.
  EXPECT_THAT(obrazek, HasSubstr(">***********<"));
  // The lowercase stem of the password must not appear anywhere in the picture.
  EXPECT_THAT(obrazek, Not(HasSubstr("tajn")));
}

TEST_F(Preklady, TheUploadSendsTheDispensarysTextsAndCommitsDeletingTheOldOnes) {
  // Of the three stored texts, 5050000 matches what is sent, 5050001 differs and 5050999 is not
  // sent at all; with 172 rows uploaded that gives 172 − 2 = 170 new, one changed and one
  // deactivated.
  portal.AddStoredText("5050000", "Doklad Brenolu");
  portal.AddStoredText("5050001", "Řada (stará)");
  portal.AddStoredText("5050999", "Text, který už plugin nemá");
  std::vector<std::u16string> memo;
  driver.When(u"TfrmPreklady")
      .Check([&](IFormView& okno) { EXPECT_FALSE(Viditelny(okno, u"PanelCesta")); })
      .Type(u"EditHeslo", kHeslo)
      .Click(u"bOK")
      .Check([&](IFormView& okno) {
        memo = Memo(okno);
        EXPECT_FALSE(Viditelny(okno, u"bOK"));
      })
      .Click(u"bStorno");
  Spust(plgPrikazPrekladyNaWeb);

  EXPECT_THAT(memo, ElementsAre(u"New texts: 170", u"Changed texts: 1", u"Activated texts: 0", u"Deactivated texts: 1",
                                u"InfosChanged texts: 0", u"AuthorsChanged texts: 0", u"CategoriesChanged texts: 0"));
  // PutTexts and CheckTexts come before Commit, and the commit is where the deletions are
  // resolved.
  EXPECT_THAT(portal.Operations(), ElementsAre("Login", "PutTexts", "CheckTexts", "Commit", "Logoff"));
  const auto nahrano = portal.Uploads();
  ASSERT_EQ(nahrano.size(), 1u);
  // All 172 rows go in a single upload.
  ASSERT_EQ(nahrano[0].size(), 172u);
  using Pole = std::pair<std::string, std::string>;
  for (size_t i = 0; i < nahrano[0].size(); ++i) {
    // The i-th uploaded row is checked against GplgHlasky[173 + i] and must carry ID 5050000 + i,
    // so the first row sent is entry 173 with ID 5050000 and the last, at i = 171, is entry 344
    // with ID 5050171.
    const TplgHlaska& radek = GplgHlasky[173 + i];
    EXPECT_EQ(nahrano[0][i].id, std::to_string(5050000 + i));
    // The dispensary's rows have no Slovak, English or German text and no note: only CZ goes.
    EXPECT_THAT(nahrano[0][i].fields, ElementsAre(Pole{"CZ", ToUtf8(radek.H)}));
  }
  const auto potvrzeni = portal.Commits();
  ASSERT_EQ(potvrzeni.size(), 1u);
  // Only the text the plug-in no longer has is resolved by deleting; nothing is kept by
  // preserving.
  EXPECT_THAT(potvrzeni[0].resolveByDeleting, ElementsAre("5050999"));
  EXPECT_THAT(potvrzeni[0].resolveByPreserving, IsEmpty());
}

TEST(TextyProPortal, OnlyColumnsWithATextAreSet) {
  const TplgHlaska radky[] = {
      {1, u"OK", u"OK", 5000001, u"", u"text na klávese OK", u"OK", u"OK"},
      {2, u"Storno", u"Storno", 5000002, u"", u"", u"Cancel"},
      {173, u"Doklad Brenolu", u"", 5050000},
  };
  // Both empty and omitted texts in these rows must come out as nullopt rather than as empty
  // strings.
  const ArrayOfText texty = plgTextyProPortal(radky);
  ASSERT_EQ(texty.size(), 3u);
  // The numeric ID becomes its decimal text.
  EXPECT_EQ(texty[0].ID, u"5000001");
  EXPECT_EQ(texty[0].I, ToUtf8(u"text na klávese OK"));
  EXPECT_EQ(texty[0].DE, "OK");
  EXPECT_EQ(texty[1].EN, "Cancel");
  EXPECT_EQ(texty[1].DE, std::nullopt);
  EXPECT_EQ(texty[1].I, std::nullopt);
  EXPECT_EQ(texty[2].ID, u"5050000");
  EXPECT_EQ(texty[2].CZ, "Doklad Brenolu");
  // Row 173 gives only its Czech text, so every other language column stays unset.
  for (const auto& pole : {texty[2].SK, texty[2].EN, texty[2].DE, texty[2].I, texty[2].PL, texty[2].RO})
    EXPECT_EQ(pole, std::nullopt);
  EXPECT_EQ(texty[2].A, std::nullopt);
  EXPECT_EQ(texty[2].C, std::nullopt);
}

// What is wrong in the window, the message the host shows and where the focus goes back.
struct Vada {
  // Becomes the case's test name.
  const char* popis;
  // The host command that opens the window.
  int32_t prikaz;
  // Typed into EditHeslo only when not empty, so an empty value leaves the field untouched.
  std::u16string heslo;
  std::u16string slozka;  // "*" stands for the test's folder
  // The single message the host must show.
  std::u16string hlaska;
  // The control that must hold the focus after bOK.
  std::u16string pole;
};

class Kontroly : public Preklady, public ::testing::WithParamInterface<Vada> {};

// The window stays open for correction: bOK stays visible, the memo stays empty, and the portal
// sees no call at all, not even Login.
TEST_P(Kontroly, SendNothingAndKeepTheFocusInTheFieldAtFault) {
  const Vada& vada = GetParam();
  auto& skript = driver.When(u"TfrmPreklady");
  if (!vada.heslo.empty()) skript.Type(u"EditHeslo", vada.heslo);
  if (!vada.slozka.empty()) skript.Type(u"ceCesta", StringReplace(vada.slozka, u"*", Slozka()));
  skript.Click(u"bOK")
      .ExpectFocus(vada.pole)
      .Check([&](IFormView& okno) {
        EXPECT_TRUE(Viditelny(okno, u"bOK"));
        EXPECT_THAT(Memo(okno), IsEmpty());
      })
      .Click(u"bStorno");
  Spust(vada.prikaz);
  EXPECT_THAT(host.ShownErrors(), ElementsAre(vada.hlaska));
  EXPECT_THAT(portal.Calls(), IsEmpty());
}

// Each case's popis becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Vady, Kontroly,
    ::testing::Values(
        Vada{"UploadPasswordOfBlanks", plgPrikazPrekladyNaWeb, u"   ", u"", u"Není zadáno heslo!", u"EditHeslo"},
        Vada{"DownloadWithoutPassword", plgPrikazPrekladyDoDLL, u"", u"*", u"Není zadáno heslo!", u"EditHeslo"},
        Vada{"FolderOfBlanks", plgPrikazPrekladyDoDLL, u"x", u"   ", u"Není zadán adresář pro uložení jazykových DLL!",
             u"ceCesta"},
        Vada{"FolderThatDoesNotExist", plgPrikazPrekladyDoDLL, u"x", u"*/neni",
             u"Adresář pro uložení jazykových DLL neexistuje!", u"ceCesta"}),
    [](const auto& info) { return std::string(info.param.popis); });

// A fault of the exchange and what the memo's last line says about it.
struct Porucha {
  const char* popis;
  // Receives the portal, the variables for the portal's address and timeout, and the test's
  // folder, and prepares one kind of fault before the window runs.
  std::function<void(TranslationPortal&, test_env::ScopedVariable& adresa, test_env::ScopedVariable& limit, const fs::path& slozka)> priprav;
  const char* rika;
  bool prihlaseno;  // the login succeeded, so the exchange logged off again
};

class Poruchy : public Preklady, public ::testing::WithParamInterface<Porucha> {};

// The portal offers language 7 with this archive.
std::function<void(TranslationPortal&, test_env::ScopedVariable&, test_env::ScopedVariable&, const fs::path&)>
Jazyk7(std::string archiv) {
  // The archive is captured by value, so the returned lambda keeps its own copy after Jazyk7
  // returns.
  return [archiv](TranslationPortal& p, test_env::ScopedVariable&, test_env::ScopedVariable&, const fs::path&) {
    p.AddLanguage({7, "X", "Zlý", archiv});
  };
}

// The portal offers language 5 with a sound archive.

TEST_P(Poruchy, EndInTheMemoAndThroughTheHostLeavingNothingPartial) {
  const Porucha& porucha = GetParam();
  std::ofstream(slozka / "PlugKorvex2BrenolLng5.zip") << "staré stažení";
  // Runs after the old archive is written, so the snapshot below holds both it and anything the
  // case creates itself, such as a directory in place of an archive.
  porucha.priprav(portal, adresa, limit, slozka);
  const std::set<std::string> predtim = Soubory();
  std::vector<std::u16string> memo;
  driver.When(u"TfrmPreklady")
      .Type(u"EditHeslo", kHeslo)
      .Type(u"ceCesta", Slozka())
      .Click(u"bOK")
      .Check([&](IFormView& okno) {
        memo = Memo(okno);
        EXPECT_TRUE(Viditelny(okno, u"bOK"));
        // bStorno keeps its label "Storno" rather than turning into "Zavřít" as after success.
        EXPECT_EQ(okno.Control(u"bStorno")->text, u"Storno");
      })
      .Click(u"bStorno");
  Spust(plgPrikazPrekladyDoDLL);

  ASSERT_FALSE(memo.empty());
  EXPECT_THAT(ToUtf8(memo.back()), HasSubstr(porucha.rika));
  // The "Chyba: " prefix is seven characters, so substr(7) is the message the host must have
  // shown.
  ASSERT_TRUE(memo.back().starts_with(u"Chyba: "));
  EXPECT_THAT(host.ShownErrors(), ElementsAre(memo.back().substr(7)));
  for (const std::u16string& radek : memo) EXPECT_THAT(ToUtf8(radek), Not(HasSubstr(ToUtf8(kHeslo))));
  // Nothing may appear, disappear or change name in the folder.
  EXPECT_EQ(Soubory(), predtim);
  EXPECT_EQ(Obsah(slozka / "PlugKorvex2BrenolLng5.zip"), "staré stažení");
  // A case whose login failed never reached Logoff, so the last operation is checked only when the
  // login succeeded.
  if (porucha.prihlaseno) {
    EXPECT_EQ(portal.Operations().back(), "Logoff");
  }
  // No session may stay open on the portal, whatever the case.
  EXPECT_EQ(portal.OpenSessions(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Druhy, Poruchy,
    ::testing::Values(
        Porucha{"WrongPassword", [](TranslationPortal& p, test_env::ScopedVariable&, test_env::ScopedVariable&, const fs::path&) { p.SetPassword("jiné"); },
                "the service reported a fault: Login failed: wrong password.", false},
        Porucha{"SoapFault",
                [](TranslationPortal& p, test_env::ScopedVariable&, test_env::ScopedVariable&, const fs::path&) {
                  // The expected line names the operation and the portal's address on the loopback
                  // interface.
                  p.FailNext("GetLanguages", Fault::SoapFault, "Portál je v údržbě.");
                },
                "GetLanguages at http://127.0.0.1:", true},
        Porucha{"Http500",
                [](TranslationPortal& p, test_env::ScopedVariable&, test_env::ScopedVariable&, const fs::path&) {
                  Jazyk5(p);
                  p.FailNext("GetLanguageFile", Fault::Http500);
                },
                "GetLanguageFile at http://127.0.0.1:", true},
        Porucha{"CutConnection",
                [](TranslationPortal& p, test_env::ScopedVariable&, test_env::ScopedVariable&, const fs::path&) {
                  Jazyk5(p);
                  p.FailNext("GetLanguageFile", Fault::CutConnection);
                },
                "failed: the connection broke off", true},
        Porucha{"SlowAnswer",
                [](TranslationPortal& p, test_env::ScopedVariable&, test_env::ScopedVariable& limit, const fs::path&) {
                  Jazyk5(p);
                  // The portal waits five seconds while the timeout is set to 0.3, so the exchange
                  // gives up long before the answer comes.
                  p.SetSlowAnswerDelay(std::chrono::seconds(5));
                  p.FailNext("GetLanguageFile", Fault::SlowAnswer);
                  limit.Change("0.3");
                },
                "failed: no answer within", true},
        Porucha{"MalformedEnvelope",
                [](TranslationPortal& p, test_env::ScopedVariable&, test_env::ScopedVariable&, const fs::path&) {
                  p.FailNext("GetLanguages", Fault::MalformedEnvelope);
                },
                "failed: the answer is not well-formed XML", true},
        Porucha{"NoConnection",
                [](TranslationPortal&, test_env::ScopedVariable& adresa, test_env::ScopedVariable&, const fs::path&) {
                  // A portal is started and destroyed in the inner block, leaving a port on which
                  // nothing listens, so the login itself cannot connect.
                  uint16_t port = 0;
                  {
                    const TranslationPortal zavreny;
                    port = zavreny.Port();
                  }
                  adresa.Change("http://127.0.0.1:" + std::to_string(port));
                },
                "Login at http://127.0.0.1:", false},
        Porucha{"AddressWithAPath",
                [](TranslationPortal& p, test_env::ScopedVariable& adresa, test_env::ScopedVariable&, const fs::path&) {
                  // An address with a path is refused before any call, so the case is marked as
                  // not logged in.
                  adresa.Change(p.Origin() + "/jinde");
                },
                "the translation portal's address must be http://host[:port] or https://host[:port]", false},
        Porucha{"ArchiveWithAParentStep",
                Jazyk7(ZipArchive({{"jazyk/../../PlugKorvex2Brenol.so", "MZ"}})),
                "holds the file \"jazyk/../../PlugKorvex2Brenol.so\", whose name leaves the folder", true},
        Porucha{"ArchiveWithAnAbsolutePath",
                Jazyk7(ZipArchive({{"ok.DLL", "MZ"}, {"/etc/cron.d/x", "* * * * *"}})),
                "holds the file \"/etc/cron.d/x\"", true},
        Porucha{"ArchiveWithADrive",
                Jazyk7(ZipArchive({{"C:\\Windows\\x.DLL", "MZ"}})),
                "whose name leaves the folder", true},
        Porucha{"ArchiveWithFullwidthDotsAndSlashes",
                Jazyk7(ZipArchive({{"．．／．．／evil1.txt", "x"}})),
                "whose name has characters other than printable ASCII", true},
        Porucha{"TooManyLanguages",
                [](TranslationPortal& p, test_env::ScopedVariable&, test_env::ScopedVariable&, const fs::path&) {
                  // plgNejviceJazykuStazeni + 1 languages, one more than allowed; the expected
                  // message says the whole download stops with no archive saved.
                  for (int32_t id = 1; id <= static_cast<int32_t>(plgNejviceJazykuStazeni) + 1; ++id)
                    p.AddLanguage({id, "X", "Jazyk", Archiv(2)});
                },
                "The portal lists 101 languages, more than the 100 one download fetches; none was saved.", true},
        Porucha{"NoZipArchive",
                Jazyk7("MZ\x90\x00 not an archive at all"),
                "PlugKorvex2BrenolLng7.zip was not saved: the file from the portal is not a zip archive", true},
        Porucha{"ArchiveWithAParentStepBetweenBackslashes",
                Jazyk7(ZipArchive({{"jazyk\\..\\..\\PlugKorvex2Brenol.so", "MZ"}})),
                "holds the file \"jazyk\\..\\..\\PlugKorvex2Brenol.so\", whose name leaves the folder", true},
        Porucha{"ArchiveWithASymbolicLink",
                [](TranslationPortal& p, test_env::ScopedVariable&, test_env::ScopedVariable&, const fs::path&) {
                  // 0120777 is an octal Unix mode: the symbolic-link file type with all
                  // permissions, so the entry's content is the link's target.
                  const ZipEntry odkaz{"PlugKorvex2BrenolLng7.DLL", "../../.bashrc", 0120777};
                  p.AddLanguage({7, "X", "Zlý", ZipArchive({odkaz})});
                },
                "holds the file \"PlugKorvex2BrenolLng7.DLL\", a symbolic link", true},
        Porucha{"ArchiveWithADecoyEndRecord",
                [](TranslationPortal& p, test_env::ScopedVariable&, test_env::ScopedVariable&, const fs::path&) {
                  const ZipEntry nastraha{"PlugKorvex2BrenolLng7.DLL", "MZ"};
                  // Expected to be refused as ambiguous, with neither set of entries unpacked.
                  p.AddLanguage({7, "X", "Zlý", ZipArchiveWithDecoy({{"../evil_diff.txt", "x"}}, {nastraha})});
                },
                "PlugKorvex2BrenolLng7.zip was not saved: the archive from the portal is ambiguous", true},
        Porucha{"ArchiveEndingPastItsEndRecord",
                [](TranslationPortal& p, test_env::ScopedVariable&, test_env::ScopedVariable&, const fs::path&) {
                  const ZipEntry nastraha{"PlugKorvex2BrenolLng7.DLL", "MZ"};
                  // The third argument "!" is the only difference from the case above, and it
                  // turns the expected message into a mismatch between the archive's end and its
                  // end record.
                  p.AddLanguage({7, "X", "Zlý", ZipArchiveWithDecoy({{"../evil_diff.txt", "x"}}, {nastraha}, "!")});
                },
                "does not end where the end record of its central directory says", true},
        Porucha{"TimeoutBelowAMillisecond",
                [](TranslationPortal&, test_env::ScopedVariable&, test_env::ScopedVariable& limit, const fs::path&) { limit.Change("0.0004"); },
                "BRENOL_PORTAL_TIMEOUT=0.0004: the translation portal's timeout must be", false},
        Porucha{"AnswerPastTheLimit",
                [](TranslationPortal& p, test_env::ScopedVariable&, test_env::ScopedVariable&, const fs::path&) {
                  Jazyk5(p);
                  // The same fault as in the separate test below, which checks the whole message.
                  p.FailNext("GetLanguageFile", Fault::HugeAnswer);
                },
                "GetLanguageFile at http://127.0.0.1:", true},
        Porucha{"FaultThatRepeatsThePassword",
                [](TranslationPortal& p, test_env::ScopedVariable&, test_env::ScopedVariable&, const fs::path&) {
                  // The password appears as typed and in capitals; both must be replaced by three
                  // stars.
                  p.FailNext("GetLanguages", Fault::SoapFault, "Heslo „tajné heslo“ neplatí, ani TAJNÉ HESLO.");
                },
                "the service reported a fault: Heslo „***“ neplatí, ani ***.", true},
        Porucha{"ArchiveThatCannotBeWritten",
                [](TranslationPortal& p, test_env::ScopedVariable&, test_env::ScopedVariable&, const fs::path& slozka) {
                  p.AddLanguage({7, "X", "Jazyk 7", Archiv(2)});
                  // A directory holding a file stands where the archive for language 7 must go, so
                  // the archive cannot be written there.
                  fs::create_directory(slozka / "PlugKorvex2BrenolLng7.zip");
                  std::ofstream(slozka / "PlugKorvex2BrenolLng7.zip" / "obsah") << "x";
                },
                "PlugKorvex2BrenolLng7.zip cannot be written", true}),
    [](const auto& info) { return std::string(info.param.popis); });

TEST_F(Preklady, AnAnswerPastTheLimitIsCutShortAndReported) {
  // Unlike the parameterised cases, no old archive is written first, so the folder must end up
  // empty.
  Jazyk5(portal);
  portal.FailNext("GetLanguageFile", Fault::HugeAnswer);
  std::vector<std::u16string> memo;
  driver.When(u"TfrmPreklady")
      .Type(u"EditHeslo", kHeslo)
      .Type(u"ceCesta", Slozka())
      .Click(u"bOK")
      .Check([&](IFormView& okno) { memo = Memo(okno); })
      .Click(u"bStorno");
  Spust(plgPrikazPrekladyDoDLL);
  ASSERT_FALSE(memo.empty());
  // The message gives the full endpoint and the 64 MiB bound, and says the rest of the answer was
  // not read.
  EXPECT_EQ(memo.back(), u"Chyba: GetLanguageFile at " + FromUtf8(portal.Origin()) +
                             u"/preklady/wsTranslationPortal.asmx failed: the answer is larger than 64 MiB; the "
                             u"rest was not read");
  EXPECT_THAT(Soubory(), IsEmpty());
  // Logoff still follows the failed download.
  EXPECT_EQ(portal.Operations().back(), "Logoff");
}

// A portal that repeats the password, in a language's name and in a fault, as it was typed and in
// capitals: the memo, the messages through the host and the window's picture show stars instead.
TEST_F(Preklady, APortalThatRepeatsThePasswordNeverShowsIt) {
  // The password shows in the language's name; the portal is set to accept the typed password, so
  // login and download succeed and only Logoff fails.
  portal.AddLanguage({5, "SK", "Slovenčina (tajné heslo)", Archiv(2)});
  portal.FailNext("Logoff", Fault::SoapFault, "Relace pro heslo TAJNÉ HESLO (tajné heslo) už skončila.");
  portal.SetPassword(ToUtf8(kHeslo));
  std::vector<std::u16string> memo;
  std::string obrazek;
  driver.When(u"TfrmPreklady")
      .Type(u"EditHeslo", kHeslo)
      .Type(u"ceCesta", Slozka())
      .Click(u"bOK")
      .Check([&](IFormView& okno) {
        memo = Memo(okno);
        obrazek = RenderFormPicture(okno);
      })
      .Click(u"bStorno");
  Spust(plgPrikazPrekladyDoDLL);
  // The language's three lines plus the error line of the failed Logoff make four.
  ASSERT_EQ(memo.size(), 4u);
  EXPECT_EQ(memo[0], u"Slovenčina (***) (5)");
  EXPECT_THAT(ToUtf8(memo[3]), HasSubstr("Logoff at http://127.0.0.1:"));
  EXPECT_THAT(ToUtf8(memo[3]), HasSubstr("the service reported a fault: Relace pro heslo *** (***) už skončila."));
  // The host gets the same masked message without its seven-character prefix.
  ASSERT_THAT(host.ShownErrors(), ElementsAre(memo[3].substr(7)));
  EXPECT_THAT(obrazek, HasSubstr("Slovenčina (***) (5)"));
  EXPECT_THAT(obrazek, HasSubstr("Relace pro heslo *** (***) už skončila."));
  // Every text is checked for both the lowercase and the uppercase stem of the password.
  for (const std::string& text : {obrazek, ToUtf8(memo[0]), ToUtf8(memo[3]), ToUtf8(host.ShownErrors()[0])}) {
    EXPECT_THAT(text, Not(HasSubstr("tajn")));
    EXPECT_THAT(text, Not(HasSubstr("TAJN")));
  }
}

// A password of a letter or three also stands inside other words, where it is no password: it is
// masked only where it stands on its own, so the portal's address and its words stay readable.
TEST_F(Preklady, AShortPasswordIsMaskedOnlyWhereItStandsAlone) {
  portal.SetPassword("x");
  // Expected: the standalone X and x are masked, while Xenii and box keep their letters.
  portal.FailNext("GetLanguages", Fault::SoapFault, "Heslo X (x) pro Xenii a box neplatí: x");
  std::vector<std::u16string> memo;
  driver.When(u"TfrmPreklady")
      .Type(u"EditHeslo", u"x")
      .Type(u"ceCesta", Slozka())
      .Click(u"bOK")
      .Check([&](IFormView& okno) { memo = Memo(okno); })
      .Click(u"bStorno");
  Spust(plgPrikazPrekladyDoDLL);
  // A fault at GetLanguages leaves only its error line.
  ASSERT_EQ(memo.size(), 1u);
  EXPECT_THAT(ToUtf8(memo[0]), HasSubstr("GetLanguages at " + portal.Origin() + "/preklady/wsTranslationPortal.asmx"));
  EXPECT_THAT(ToUtf8(memo[0]), HasSubstr("Heslo *** (***) pro Xenii a box neplatí: ***"));
}

// The first bOK fails at GetLanguages; the second one runs the download through.
TEST_F(Preklady, AFailedExchangeCanBeTriedAgain) {
  portal.AddLanguage({5, "SK", "Slovenčina", Archiv(2)});
  portal.FailNext("GetLanguages", Fault::SoapFault, "Portál je v údržbě.");
  std::vector<std::u16string> memo;
  driver.When(u"TfrmPreklady")
      .Type(u"EditHeslo", kHeslo)
      .Type(u"ceCesta", Slozka())
      .Click(u"bOK")
      .Click(u"bOK")
      .Check([&](IFormView& okno) {
        memo = Memo(okno);
        EXPECT_FALSE(Viditelny(okno, u"bOK"));
      })
      .Click(u"bStorno");
  Spust(plgPrikazPrekladyDoDLL);
  // The memo is not cleared between the tries: the first error line stays, followed by the
  // language's three lines.
  ASSERT_EQ(memo.size(), 4u);
  EXPECT_THAT(ToUtf8(memo[0]), HasSubstr("Portál je v údržbě."));
  EXPECT_EQ(memo[1], u"Slovenčina (5)");
  EXPECT_THAT(Soubory(), ElementsAre("PlugKorvex2BrenolLng5.zip"));
  // Only the first try's fault reaches the host.
  EXPECT_EQ(host.ShownErrors().size(), 1u);
}

// An empty language list counts as success: no memo lines, no files, and the window shows its
// close button.
TEST_F(Preklady, APortalWithoutLanguagesWritesNothingAndTheWindowIsDone) {
  driver.When(u"TfrmPreklady")
      .Type(u"EditHeslo", kHeslo)
      .Type(u"ceCesta", Slozka())
      .Click(u"bOK")
      .Check([&](IFormView& okno) {
        EXPECT_THAT(Memo(okno), IsEmpty());
        EXPECT_FALSE(Viditelny(okno, u"bOK"));
        EXPECT_EQ(okno.Control(u"bStorno")->text, u"Zavřít");
      })
      .Click(u"bStorno");
  Spust(plgPrikazPrekladyDoDLL);
  EXPECT_THAT(Soubory(), IsEmpty());
  // With no language listed there is no GetLanguageFile call.
  EXPECT_THAT(portal.Operations(), ElementsAre("Login", "GetLanguages", "Logoff"));
}

TEST_F(Preklady, ThePasswordShowsOnlyWhileTickedAndTheFolderComesFromThePickDialog) {
  const auto heslo = [](IFormView& okno) { return okno.Control(u"EditHeslo")->text; };
  // The folder the pick dialog will answer with.
  driver.AnswerFolder(Slozka());
  driver.When(u"TfrmPreklady")
      .Type(u"EditHeslo", u"abc")
      .Check([&](IFormView& okno) { EXPECT_EQ(heslo(okno), u"***"); })
      .Tick(u"chbZobrazitHeslo", true)
      .Check([&](IFormView& okno) { EXPECT_EQ(heslo(okno), u"abc"); })
      .Tick(u"chbZobrazitHeslo", false)
      .Check([&](IFormView& okno) { EXPECT_EQ(heslo(okno), u"***"); })
      .Type(u"ceCesta", u"/tmp")
      .Click(u"ceCesta")
      .Check([&](IFormView& okno) { EXPECT_EQ(okno.Control(u"ceCesta")->text, Slozka()); })
      .Click(u"bStorno");
  Spust(plgPrikazPrekladyDoDLL);
  // Clicking the folder field opened the pick dialog from the typed /tmp, and the dialog's answer
  // replaced that text.
  EXPECT_THAT(driver.Log(), testing::Contains(u"pick folder \"Adresář pro uložení jazykových DLL\" from \"/tmp\""));
  // Closing with bStorno sends nothing to the portal.
  EXPECT_THAT(portal.Calls(), IsEmpty());
}

}  // namespace
