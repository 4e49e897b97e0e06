// The result window of long runs: rows of one or more list items, the last row's edits, the
// counters, stopping, ending with or without waiting, the listing switch, saving to a text file
// (and failing to), the size memory and the windows disabled while it is open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "dispensary/frAkceList.h"
#include "host/ScriptedDriver.h"
#include "rtl/Convert.h"
#include "rtl/FileSystem.h"
#include "rtl/TextFile.h"
#include "support/TestEnvironment.h"
#include "sysrt/sysrt.h"
#include "vcl/ComCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Short names of the row states; kBezi marks a running row, which the next EditLastRadek replaces
// instead of appending to.
constexpr auto kOk = TAkceList::FStOk;
constexpr auto kVarovani = TAkceList::FStWarning;
constexpr auto kChyba = TAkceList::FStError;
constexpr auto kBezi = TAkceList::FStRuning;

// A window with the runs' three columns and a fourth, joined one.
Owned<TAkceList> Okno(bool* stop = nullptr, const String& titulek = u"Výsledky") {
  // Captions alternate with widths; Poznámka has no width and is the joined column, whose lines
  // are not split and which saving leaves out. Given a stop flag, the button reads Přerušit and
  // can set it.
  return TAkceList::CreateAkce(titulek, {u"Řada", 50, u"Číslo", 100, u"Stav", 500, u"Poznámka"}, 0, 3, stop);
}

// The list as rows of "icon|cell|cell|...".
std::vector<std::string> Seznam(const TListView& list) {
  std::vector<std::string> radky;
  for (int i = 0; i < list.ItemCount(); ++i) {
    const TListItem& p = list.Item(i);
    // ImageIndex is the state icon, -1 for the continuation items a multi-line cell adds.
    std::string radek = std::to_string(p.ImageIndex()) + "|" + ToUtf8(p.Caption());
    for (int s = 0; s < p.SubItems().Count(); ++s) radek += "|" + ToUtf8(p.SubItems()[s]);
    radky.push_back(radek);
  }
  return radky;
}

std::filesystem::path Docasny(const std::string& jmeno) {
  // The process ID keeps concurrent runs of the suite from sharing a file.
  return std::filesystem::temp_directory_path() / (jmeno + "-" + std::to_string(getpid()));
}

std::string Obsah(const std::filesystem::path& soubor) {
  // A binary read, so the bytes, with their line ends and encoding, are compared as written.
  std::ifstream in(soubor, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(AkceList, ATextOfSeveralLinesSpreadsOverListItemsExceptInAJoinedColumn) {
  Owned<TAkceList> okno = Okno();
  // Both \r\n and a lone \r split the second cell into 3 items; the joined column repeats its
  // whole text, its lines joined by ' | ', on each item.
  okno->AddRadek(kOk, {u"A", u"1\r\n2\r3", u"hotovo", u"první\r\ndruhá\rtřetí"});
  // '4\r\n\r\n' yields one item because empty lines are dropped; the missing fourth value leaves
  // that column empty.
  okno->AddRadek(kChyba, {u"B", u"4\r\n\r\n", u"chyba\r\n"});
  okno->AddRadek(kVarovani, {u"C"});
  EXPECT_THAT(Seznam(*okno->ListView), ElementsAre("0|A|1|hotovo|první | druhá | třetí",  //
                                                   "-1||2||první | druhá | třetí",        //
                                                   "-1||3||první | druhá | třetí",        //
                                                   "2|B|4|chyba|",                        // empty lines add no item
                                                   "1|C|||"));
  // Each AddRadek counts one row of its state, however many items it spans.
  EXPECT_EQ(okno->GetStatistiku(kOk), 1);
  EXPECT_EQ(okno->GetStatistiku(kChyba), 1);
  EXPECT_EQ(okno->GetStatistiku(kVarovani), 1);
  // Panel 0 shows the OK count.
  EXPECT_EQ(okno->StatusBar->Panel(0).Text(), u"1");
  TAkceList::Kill(okno);
}

TEST(AkceList, ARunningRowIsReplacedByItsResultAndAFinishedOneGetsANewRow) {
  Owned<TAkceList> okno = Okno();
  okno->EditLastRadek(kOk, {2}, {u"nic"});
  EXPECT_EQ(okno->ListView->ItemCount(), 0) << "without rows an edit does nothing";
  EXPECT_EQ(okno->GetStavLastRadek(), TAkceList::FStNic);

  // The running row spans two items, 1 and 2.
  okno->AddRadek(kBezi, {u"A", u"1\r\n2", u"Probíhá ..."});
  EXPECT_TRUE(okno->IsRuning());
  // The column's texts across the row's items, joined with \r.
  EXPECT_EQ(okno->GetDataLastRadek(1), u"1\r2");
  // Column 0 listed without a text keeps its text; the unlisted column 1 is kept while running.
  okno->EditLastRadek(kChyba, {2, 0}, {u"chyba"});
  EXPECT_THAT(Seznam(*okno->ListView), ElementsAre("2|A|1|chyba|", "-1||2||"));
  // Replacing the running row with an error ends the running state.
  EXPECT_FALSE(okno->IsRuning());
  EXPECT_FALSE(okno->IsOKOrWarning());
  // After a final state an edit appends a row of the listed columns only.
  okno->EditLastRadek(kVarovani, {2}, {u"pozor"});
  EXPECT_THAT(Seznam(*okno->ListView), ElementsAre("2|A|1|chyba|", "-1||2||", "1|||pozor|"));
  // A warning row satisfies both tests, whatever came before it.
  EXPECT_TRUE(okno->IsRuningOrWarning());
  EXPECT_TRUE(okno->IsOKOrWarning());
  EXPECT_EQ(okno->GetStatistiku(kChyba), 1);
  EXPECT_EQ(okno->GetStatistiku(kVarovani), 1);
  // The replaced running row is no longer counted.
  EXPECT_EQ(okno->GetStatistiku(kBezi), 0);
  TAkceList::Kill(okno);
  // Kill frees the window and empties the variable.
  EXPECT_EQ(okno, nullptr);
  TAkceList::Kill(okno);  // an empty variable is left alone
}

// A long run: each document's running row (two items) is replaced by its result (one item, or
// three for a failure); the rows before it stay as they were and the newest row is in view.
TEST(AkceList, ALongRunReplacesEachRunningRowAndKeepsTheNewestInView) {
  Owned<TAkceList> okno = Okno();
  // A fixed size limits the visible rows, so 300 documents must scroll.
  okno->SetBounds(0, 0, 500, 400);
  std::vector<std::string> ocekavane;
  for (int i = 0; i < 300; ++i) {
    const std::string cislo = std::to_string(i);
    okno->AddRadek(kBezi, {u"A", IntToStr(i), u"Probíhá ...\r\n..."});
    // Documents 3, 10, ..., 297 fail: 43 of them, each giving three items.
    const bool chyba = i % 7 == 3;
    // The running row's two items become one for OK, or three for the three-line error.
    okno->EditLastRadek(chyba ? kChyba : kOk, {2}, {chyba ? u"Chyba:\r\nřádek 1\r\nřádek 2" : u"OK"});
    if (!chyba) {
      ocekavane.push_back("0|A|" + cislo + "|OK|");
      continue;
    }
    ocekavane.insert(ocekavane.end(), {"2|A|" + cislo + "|Chyba:|", "-1|||řádek 1|", "-1|||řádek 2|"});
  }
  const TListView& seznam = *okno->ListView;
  EXPECT_THAT(Seznam(seznam), ::testing::ElementsAreArray(ocekavane));
  // Each item's Index matches its place, so the replacements left no gaps or stale indexes.
  for (int i = 0; i < seznam.ItemCount(); ++i) ASSERT_EQ(seznam.Item(i).Index(), i);
  const int posledni = seznam.ItemCount() - 1;
  EXPECT_LE(seznam.TopIndex(), posledni);
  EXPECT_GT(seznam.TopIndex() + seznam.VisibleRowCount(), posledni) << "the newest row in view";
  // There are more rows than fit, so the view has scrolled away from the top.
  EXPECT_GT(seznam.TopIndex(), 0);
  EXPECT_EQ(okno->GetStatistiku(kChyba), 43);
  TAkceList::Kill(okno);
}

// goWhenAllOK is passed to setModalAndKill; ceka is whether the window then waits for the user's
// OK.
struct PripadKonce {
  const char* nazev;
  TAkceList::TStav stav;
  bool goWhenAllOK;
  bool ceka;
};

TEST(AkceList, TheEndWaitsForTheUserUnlessEveryRowWentWellAndTheCallerAskedSo) {
  const PripadKonce pripady[] = {
      {"all OK, close when all is well", kOk, true, false},
      {"a warning", kVarovani, true, true},
      {"an error", kChyba, true, true},
      {"all OK, always wait", kOk, false, true},
  };
  for (const PripadKonce& p : pripady) {
    SCOPED_TRACE(p.nazev);
    ScriptedDriver driver;
    auto& skript = driver.When(u"Výsledky");
    // When the window waits, the script runs after the end: the button reads OK and is enabled,
    // saving is offered and the listing switch is disabled.
    if (p.ceka) {
      skript.Wait()
          .Expect(u"bTlacitko", u"Caption", u"OK")
          .Expect(u"bTlacitko", u"Enabled", u"True")
          .Expect(u"tbUlozit", u"Enabled", u"True")
          .Expect(u"tbVypisovani", u"Enabled", u"False")
          .Click(u"bTlacitko");
    }
    bool stop = false;
    Owned<TAkceList> okno = Okno(&stop);
    okno->AddRadek(kOk, {u"A", u"1", u"OK"});
    okno->AddRadek(p.stav, {u"B", u"2", u"?"});
    // Shows the window until the user closes it, or not at all when goWhenAllOK holds and every
    // row is OK, then frees it and empties the variable.
    TAkceList::setModalAndKill(okno, p.goWhenAllOK);
    EXPECT_EQ(okno, nullptr);
    EXPECT_THAT(driver.Failures(), IsEmpty());
    const auto& log = driver.Log();
    // The button was clicked only in the cases that wait.
    EXPECT_EQ(std::find(log.begin(), log.end(), u"click bTlacitko") != log.end(), p.ceka);
    EXPECT_EQ(log.back(), u"hide TAkceList \"Výsledky\"") << "the caller goes on once the window is gone";
  }
}

TEST(AkceList, StoppingAsksFirstAndYesStopsTheCallersLoop) {
  for (const bool ano : {false, true}) {
    SCOPED_TRACE(ano);
    ScriptedDriver driver;
    // With a stop flag the button reads Přerušit; clicking it asks the question below.
    driver.When(u"Výsledky").Expect(u"bTlacitko", u"Caption", u"Přerušit").Click(u"bTlacitko");
    driver.When(u"TMessageForm")
        .Check([](IFormView& dotaz) { EXPECT_EQ(dotaz.Control(u"Message")->text, u"Přerušit akci ?"); })
        .Click(ano ? u"Yes" : u"No");
    bool stop = true;  // the window clears it
    Owned<TAkceList> okno = Okno(&stop);
    EXPECT_FALSE(stop);
    int radku = 0;
    // The loop checks stop after each row, as a caller of the window does.
    for (; radku < 5 && !stop; ++radku) okno->AddRadek(kOk, {u"A", IntToStr(radku), u"OK"});
    EXPECT_EQ(stop, ano);
    // With Yes the flag is set while the second row is added, ending the loop at 2; with No all 5
    // rows are added.
    EXPECT_EQ(radku, ano ? 2 : 5);
    // A stop appends two blanks and the reason to the title and pauses the progress bar.
    EXPECT_EQ(okno->Caption(), ano ? u"Výsledky  Přerušeno uživatelem" : u"Výsledky");
    EXPECT_EQ(okno->ProgressBar->State(), ano ? TProgressBarState::pbsPaused : TProgressBarState::pbsNormal);
    TAkceList::Kill(okno);
    EXPECT_THAT(driver.Failures(), IsEmpty());
  }
}

TEST(AkceList, AStopWithAMessageWritesItIntoTheLastRowWhichKeepsItsState) {
  bool stop = false;
  Owned<TAkceList> okno = Okno(&stop);
  okno->AddRadek(kOk, {u"A", u"1\r\n2", u"OK"});
  // Stops the run and puts the message into column 2 of the last row.
  okno->Prerusit(2, u"Konec");
  EXPECT_TRUE(stop);
  EXPECT_EQ(okno->Caption(), u"Výsledky  Konec");
  // The message goes into the row's first item only; its continuation item keeps an empty column.
  EXPECT_THAT(Seznam(*okno->ListView), ElementsAre("0|A|1|Konec|", "-1||2||"));
  // The row stays OK, so the count is unchanged.
  EXPECT_EQ(okno->GetStatistiku(kOk), 1);
  TAkceList::Kill(okno);
}

TEST(AkceList, WithoutAStopFlagTheButtonReadsOKAndWaitsForTheEnd) {
  Owned<TAkceList> okno = Okno();
  EXPECT_EQ(okno->bTlacitko->Caption(), u"OK");
  // Without a stop flag the button stays disabled until the run ends.
  EXPECT_FALSE(okno->bTlacitko->Enabled());
  okno->Close();
  EXPECT_TRUE(okno->Visible()) << "closing is refused while the run goes on";
  TAkceList::Kill(okno);
}

TEST(AkceList, WhileTheListingIsOffAddingRowsServesNoMessagesAndTheEndShowsItAgain) {
  ScriptedDriver driver;
  int radkuPriKontrole = -1;
  driver.When(u"Výsledky")
      .Click(u"tbVypisovani")
      .Check([&](IFormView& okno) {
        radkuPriKontrole = static_cast<int>(okno.Control(u"ListView")->rows.size());
        EXPECT_TRUE(okno.Control(u"ListView")->visible);
      })
      .Click(u"bTlacitko");
  Owned<TAkceList> okno = Okno();
  okno->AddRadek(kOk, {u"A"});
  // After the click served during the first row, the list is hidden and the label is shown in its
  // place.
  EXPECT_FALSE(okno->ListView->Visible());
  EXPECT_TRUE(okno->LabelVypisovani->Visible());
  // These rows are added with the listing off, so the driver is not served until the end.
  for (int i = 0; i < 4; ++i) okno->AddRadek(kVarovani, {u"B"});
  TAkceList::setModalAndKill(okno, true);
  EXPECT_EQ(radkuPriKontrole, 5) << "the check ran only once the run was over";
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

TEST(AkceList, TheCountersDrawTheirIconsFadedAtZeroAndAnErrorCountInRed) {
  Owned<TAkceList> okno = Okno();
  okno->AddRadek(kChyba, {u"A"});
  // Paint records each counter's icon and text on the status bar's canvas.
  okno->StatusBar->Paint();
  const auto& kresba = okno->StatusBar->Canvas().Operations();
  // Three counters, each an icon and a text: 6 operations.
  ASSERT_EQ(kresba.size(), 6u);
  // The OK counter, at 0, has its icon drawn selected, which is the faded look.
  EXPECT_THAT(ToUtf8(kresba[0]), HasSubstr("Draw 2,2 16x16 #0 "));
  EXPECT_THAT(ToUtf8(kresba[0]), HasSubstr(" selected"));
  EXPECT_EQ(kresba[1], u"TextOut 22,3 0");
  // The error counter sits 140 pixels further on, two counters of 70 each, and with a count of 1
  // its icon is drawn plain.
  EXPECT_THAT(ToUtf8(kresba[4]), HasSubstr("Draw 142,2 16x16 #2 "));
  EXPECT_THAT(ToUtf8(kresba[4]), ::testing::Not(HasSubstr(" selected")));
  EXPECT_EQ(kresba[5], u"TextOut 162,3 1");
  const auto& texty = okno->StatusBar->Canvas().Drawings();
  EXPECT_EQ(texty[1].fontColor, clBlack);
  // Red in TColor's byte order for the nonzero error count; the zero OK count stays black.
  EXPECT_EQ(texty[5].fontColor, 0x0000FF);
  TAkceList::Kill(okno);
}

// ---- Saving --------------------------------------------------------------------------------

// A finished run: OK, warning and an error of two lines; the hidden joined column is not saved.
void UlozZOkna(const std::u16string& polozka, const std::filesystem::path& soubor) {
  ScriptedDriver driver;
  // After the run the script clicks the given save command, then OK to close the window.
  driver.When(u"Výsledky").Wait().Click(polozka).Click(u"bTlacitko");
  // The name the save dialog returns; a name without an extension gets .txt, as the first saving
  // test shows.
  driver.AnswerSaveFile(soubor.u16string());
  Owned<TAkceList> okno = Okno();
  // 'skryté' is in the joined column and never reaches the file.
  okno->AddRadek(kOk, {u"A", u"1", u"OK", u"skryté"});
  okno->AddRadek(kVarovani, {u"B", u"2", u"pozor"});
  okno->AddRadek(kChyba, {u"C", u"3", u"chyba\r\nřádek 2"});
  TAkceList::setModalAndKill(okno, false);
  EXPECT_THAT(driver.Failures(), IsEmpty());
  ASSERT_EQ(driver.SaveRequests().size(), 1u);
  const SaveFileRequest& dotaz = driver.SaveRequests()[0];
  // Default extension txt, filters for text and for any files, an overwrite prompt and a folder
  // that must exist.
  EXPECT_EQ(dotaz.defaultExt, u"txt");
  EXPECT_EQ(dotaz.filter, u"TXT|*.txt|*|*.*");
  EXPECT_TRUE(dotaz.overwritePrompt);
  EXPECT_TRUE(dotaz.pathMustExist);
}

TEST(AkceList, SavingErrorsOnlyWritesTheHeaderAndTheErrorRowsWithTheirContinuations) {
  const auto soubor = Docasny("chyby");
  UlozZOkna(u"miUlozitJenChyby", soubor);
  // Each width is the longest cell plus two: the state column's 'Err' gives 5 and Stav's longest,
  // 'řádek 2', gives 9; only error rows and their continuation line are written.
  EXPECT_EQ(Obsah(soubor.string() + ".txt"), EncodeDocument(u"     Řada  Číslo  Stav     \r\n"
                                                            u"Err  C     3      chyba    \r\n"
                                                            u"                  řádek 2  \r\n"));
  std::filesystem::remove(soubor.string() + ".txt");
}

TEST(AkceList, SavingEveryRowLabelsEachState) {
  const auto soubor = Docasny("vse.txt");
  UlozZOkna(u"tbUlozit", soubor);
  // Each row starts with its state's label: OK, Wr or Err.
  EXPECT_EQ(Obsah(soubor), EncodeDocument(u"     Řada  Číslo  Stav     \r\n"
                                          u"OK   A     1      OK       \r\n"
                                          u"Wr   B     2      pozor    \r\n"
                                          u"Err  C     3      chyba    \r\n"
                                          u"                  řádek 2  \r\n"));
  std::filesystem::remove(soubor);
}

// Whatever the system's ANSI code page (here 1252, which has no "Ř" or "ř"), the list keeps every
// character: it is written in UTF-8.
TEST(AkceList, SavingKeepsLettersTheAnsiCodePageLacks) {
  // The host's code page is 1252 for this test only.
  const test_env::ScopedVariable strana("OSTREL_CODEPAGE", "1252");
  const auto soubor = Docasny("znaky.txt");
  UlozZOkna(u"tbUlozit", soubor);
  const std::string obsah = Obsah(soubor);
  EXPECT_THAT(obsah, HasSubstr(ToUtf8(u"Řada  Číslo")));
  EXPECT_THAT(obsah, HasSubstr(ToUtf8(u"řádek 2")));
  // No character was replaced by '?'.
  EXPECT_THAT(obsah, ::testing::Not(HasSubstr("?")));
  std::filesystem::remove(soubor);
}

// The user picks a name with Czech letters in an existing folder whose name has them too: the
// file is written there under that name (without its extension, which the dialog adds).
TEST(AkceList, SavingTakesTheNameAndTheFolderThePersonChose) {
  const test_env::TemporaryFolder docasna{"brenol-ulozeni"};
  // The folder and the file names both have Czech letters, so the path is converted both ways.
  const std::filesystem::path slozka = docasna.path() / ToPath(u"složka");
  std::filesystem::create_directory(slozka);
  UlozZOkna(u"tbUlozit", slozka / ToPath(u"výsledky"));
  std::vector<String> jmena;
  for (const auto& polozka : std::filesystem::directory_iterator(slozka))
    jmena.push_back(FromPath(polozka.path().filename()));
  // Exactly one file, named as chosen plus the dialog's .txt.
  EXPECT_THAT(jmena, ElementsAre(u"výsledky.txt"));
  EXPECT_THAT(Obsah(slozka / ToPath(u"výsledky.txt")), HasSubstr("Err  C"));
}

TEST(AkceList, SavingErrorsAndWarningsOrTheFaultlessRows) {
  const auto chyby = Docasny("chyby-a-upozorneni.txt");
  // Errors and warnings are saved, but not OK rows.
  UlozZOkna(u"miUlozitChyby", chyby);
  EXPECT_THAT(Obsah(chyby), HasSubstr("Wr   B"));
  EXPECT_THAT(Obsah(chyby), HasSubstr("Err  C"));
  EXPECT_THAT(Obsah(chyby), ::testing::Not(HasSubstr("OK   A")));
  const auto dobre = Docasny("bezchybne.txt");
  UlozZOkna(u"miUlozitBezchybne", dobre);
  // OK rows only; widths come from the saved rows, so the state column is 'OK' plus two.
  EXPECT_EQ(Obsah(dobre), EncodeDocument(u"    Řada  Číslo  Stav  \r\nOK  A     1      OK    \r\n"));
  std::filesystem::remove(chyby);
  std::filesystem::remove(dobre);
}

TEST(AkceList, AFileThatCannotBeWrittenShowsTheErrorAndTheListStays) {
  // A folder where the file should be: replacing it is agreed to, writing fails.
  const auto slozka = Docasny("neni-soubor.txt");
  std::filesystem::create_directories(slozka);
  ScriptedDriver driver;
  size_t radku = 0;
  driver.When(u"Výsledky")
      .Wait()
      .Click(u"miUlozit")
      .Check([&](IFormView& okno) { radku = okno.Control(u"ListView")->rows.size(); })
      .Expect(u"", u"Caption", u"Výsledky")
      .Click(u"bTlacitko");
  // The dialog returns the folder's path; IDYES agrees to replace it.
  driver.AnswerSaveFile(slozka.u16string());
  driver.AnswerMessageBox(IDYES);
  // The error message names the path that could not be written.
  driver.When(u"TMessageForm")
      .Check([&](IFormView& zprava) {
        EXPECT_THAT(ToUtf8(zprava.Caption()), HasSubstr("Chyba"));
        EXPECT_THAT(ToUtf8(zprava.Control(u"Message")->text), HasSubstr(slozka.string()));
      })
      .Click(u"OK");
  Owned<TAkceList> okno = Okno();
  okno->AddRadek(kOk, {u"A", u"1", u"OK"});
  okno->AddRadek(kChyba, {u"B", u"2", u"chyba"});
  TAkceList::setModalAndKill(okno, true);
  // The check after the failed save still found both rows.
  EXPECT_EQ(radku, 2u);
  EXPECT_THAT(driver.Failures(), IsEmpty());
  std::filesystem::remove_all(slozka);
}

// ---- The window among the others -----------------------------------------------------------

TEST(AkceList, OtherWindowsAreDisabledWhileItIsOpenAndEnabledWhenItGoesEvenByAnError) {
  // Another open window, which the result window must disable and then enable again.
  const Owned<TForm> jine = Make<TForm>(nullptr);
  jine->SetCaption(u"Jiné");
  jine->ShowForm();
  for (const bool kill : {true, false}) {
    SCOPED_TRACE(kill);
    Owned<TAkceList> okno = Okno();
    // Opening the result window disables the other window.
    EXPECT_FALSE(jine->Enabled());
    EXPECT_TRUE(okno->Enabled());
    if (kill) {
      TAkceList::Kill(okno);
    } else {
      okno.reset();  // an error travelling through the caller frees it
    }
    // The other window is enabled again whether Kill or destruction alone freed the result window.
    EXPECT_TRUE(jine->Enabled());
  }
  // Hidden so later tests start without it.
  jine->HideForm();
}

TEST(AkceList, TheNextWindowTakesTheSizeOfTheLastOne) {
  Owned<TAkceList> prvni = Okno();
  // Centered and unscaled.
  EXPECT_EQ(prvni->Position(), TPosition::poScreenCenter);
  EXPECT_FALSE(prvni->Scaled());
  // The size set before Kill is remembered for the next window.
  prvni->SetBounds(prvni->Left(), prvni->Top(), 640, 420);
  TAkceList::Kill(prvni);
  Owned<TAkceList> druhe = Okno();
  EXPECT_EQ(druhe->Width(), 640);
  EXPECT_EQ(druhe->Height(), 420);
  // A maximized state is remembered too, as the third window shows.
  druhe->SetWindowState(TWindowState::wsMaximized);
  TAkceList::Kill(druhe);
  Owned<TAkceList> treti = Okno();
  EXPECT_EQ(treti->WindowState(), TWindowState::wsMaximized);
  // Set back to normal with a size of its own, which the next window opened in this process takes
  // over.
  treti->SetWindowState(TWindowState::wsNormal);
  treti->SetBounds(treti->Left(), treti->Top(), 502, 353);
  TAkceList::Kill(treti);
}

}  // namespace
