// The record editor as a window: its saved bounds per login and form (load, clamping to the work
// area, upsert, delete, failures), the key of its bounds, numbered pages with their Alt+digit
// items, accelerators and colons on labels, and labels, hints and bindings of data controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "core/plgHlasky.h"
#include "framework/plgDmGlob.h"
#include "framework/plgEdit.h"
#include "framework/plgEditSada.h"
#include "host/ScriptedDriver.h"
#include "rtl/Convert.h"
#include "support/TsqlAssert.h"
#include "vcl/Menus.h"

namespace {

using namespace edit_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The bounds key: the editor's class name followed by the system name that the fixture's
// TabObecnyPrehled query returns for this browse, quoted as an N'' literal exactly as the editor
// writes it into its SQL.
const String kKlic = u"N'TfrmPlgEditorhvw_Zkouska'";
// Where an editor of the design size opens: centred on the work area 1920 x 1040 (the frame adds
// 16 x 39 to the client area 398 x 346).
constexpr int32_t kOtevrenoVlevo = (1920 - (398 + 16)) / 2;
// Traced: left is (1920 - 414) / 2 = 753 and top is (1040 - 385) / 2 = 327, with integer division
// dropping the half pixel.
constexpr int32_t kOtevrenoNahore = (1040 - (346 + 39)) / 2;
// The exact load statement the editor opens, with its lines separated by \r. The scripted host
// matches it character for character, so any change to the editor's SQL text must be mirrored
// here.
const String kNacteniRozmeru =
    u"SELECT FormLeft,FormTop,FormWidth,FormHeight,Maximized\rFROM TabVelikostEditOkna\r"
    u"WHERE LoginName = SUSER_SNAME() AND FormIdent = " +
    kKlic;

// The expected save batch. %0:s goes back to the key, and the %s after it continue from the second
// argument, so the INSERT's values repeat the UPDATE's. max is 0 or 1.
String Upsert(const String& vlevo, const String& nahore, const String& sirka, const String& vyska, int max) {
  return Format(
      u"IF EXISTS(SELECT*FROM TabVelikostEditOkna\rWHERE LoginName = SUSER_SNAME() AND FormIdent = %s)\r"
      u"UPDATE TabVelikostEditOkna SET\rFormLeft=%s,\rFormTop=%s,\rFormWidth=%s,\rFormHeight=%s,\rMaximized=%d\r"
      u"WHERE LoginName = SUSER_SNAME() AND FormIdent = %0:s\rELSE\rINSERT TabVelikostEditOkna(\r"
      u"FormIdent, FormLeft, FormTop, FormWidth, FormHeight, Maximized)\rVALUES(%0:s,%s,%s,%s,%s,%d)",
      {kKlic, vlevo, nahore, sirka, vyska, max});
}

// Each test gets its own scripted session that knows the browse's number and system name, and
// collects the messages of exceptions instead of showing them.
class OknoEditoru : public ::testing::Test {
 protected:
  OknoEditoru() {
    host.browse.id = kCisloZkousky;
    // The editor asks for this name to build its bounds key, so without it no kKlic-based
    // statement would match.
    host.OnQuery(u"SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=7").Returns({u"NazevSys"}, {{u"hvw_Zkouska"}});
    // Exceptions reaching the application are only recorded, so a test can count what the editor
    // reported and still carry on.
    Application().OnException = [this](TObject*, Exception& e) { zobrazene.push_back(e.Message()); };
  }
  // Application() and Screen() are process-wide, so the handler and the single 1920 x 1080 monitor
  // are restored for the next test. Then every query and batch the test sent must be valid T-SQL.
  ~OknoEditoru() override {
    Application().OnException = nullptr;
    Screen().SetMonitors({TMonitor(0, TRect{0, 0, 1920, 1080}, TRect{0, 0, 1920, 1040}, true)});
    ExpectAllValidTsql(host.OpenedQueries());
    ExpectAllValidTsql(host.ExecutedBatches());
  }
  // The saved bounds of the row, or (with `maximalizovano`) a maximised window with NULL bounds.
  void Ulozeno(int32_t vlevo, int32_t nahore, int32_t sirka, int32_t vyska, bool maximalizovano = false) {
    // The column order the load statement selects; the scripted rows must follow it.
    const std::vector<String> sloupce{u"FormLeft", u"FormTop", u"FormWidth", u"FormHeight", u"Maximized"};
    if (maximalizovano) {
      // A maximised row carries NULL in all four bounds and true in Maximized.
      host.OnQuery(kNacteniRozmeru)
          .Returns(sloupce, {{Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), true}});
    } else {
      host.OnQuery(kNacteniRozmeru).Returns(sloupce, {{vlevo, nahore, sirka, vyska, false}});
    }
  }
  // A plain editor with no actions and no data source.
  Owned<TfrmPlgEditor> Vytvor() { return Make<TfrmPlgEditor>(nullptr, ostrel, nullptr, nullptr); }

  ScriptedSession host;
  // It keeps the address of host, which is declared first and so is already constructed.
  Ostrel ostrel{&host};
  std::vector<String> zobrazene;
};

// ---- Window bounds ------------------------------------------------------------------------------

TEST_F(OknoEditoru, AnEditorClosedAsItOpenedWritesNothing) {
  { const auto editor = Vytvor(); }
  // Closing unchanged sends only the name lookup and the bounds load, and writes nothing.
  EXPECT_THAT(host.OpenedQueries(),
              ElementsAre(u"SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=7", kNacteniRozmeru));
  EXPECT_THAT(host.ExecutedBatches(), IsEmpty());
}

TEST_F(OknoEditoru, TheDesignSizeIsTheMinimumAndTheEditorOpensCentredOnItsWorkArea) {
  const auto editor = Vytvor();
  // 398 x 346 is the design client size, which the centring constants above are built from.
  EXPECT_EQ(editor->ClientWidth(), 398);
  EXPECT_EQ(editor->ClientHeight(), 346);
  // The minimum is the whole window (frame included), not the client area.
  EXPECT_EQ(editor->Constraints().MinWidth(), editor->Width());
  EXPECT_EQ(editor->Constraints().MinHeight(), editor->Height());
  // 0 means no maximum.
  EXPECT_EQ(editor->Constraints().MaxHeight(), 0) << "the design maximum is lifted";
  EXPECT_EQ(editor->Left(), kOtevrenoVlevo);
  EXPECT_EQ(editor->Top(), kOtevrenoNahore);
}

// An editor whose design declares a minimum of its own keeps it, in the dimension it declares;
// the other dimension's minimum is the design size.
class TfedMensi final : public TfrmPlgEditor {
 public:
  // Set after the base constructor has run; the test expects this width minimum to survive while
  // the height minimum is still the design size.
  TfedMensi(TComponent* owner, const Ostrel& ostrel) : TfrmPlgEditor(owner, ostrel, nullptr, nullptr) {
    Constraints().SetMinWidth(300);
  }
};

TEST_F(OknoEditoru, AMinimumTheDesignDeclaresStaysInsteadOfTheDesignSize) {
  const auto editor = Make<TfedMensi>(nullptr, ostrel);
  EXPECT_EQ(editor->ClientWidth(), 398) << "it opens at its design size";
  EXPECT_EQ(editor->Constraints().MinWidth(), 300);
  EXPECT_EQ(editor->Constraints().MinHeight(), editor->Height());
}

TEST_F(OknoEditoru, MovedBoundsAreUpsertedAndAMaximisedWindowStoresNullBounds) {
  {
    const auto editor = Vytvor();
    // A moved editor writes an upsert of its new bounds with Maximized 0.
    editor->SetBounds(10, 20, 700, 500);
  }
  {
    const auto editor = Vytvor();
    // A maximised editor writes NULL bounds with Maximized 1; one batch per editor, in closing
    // order.
    editor->SetWindowState(TWindowState::wsMaximized);
  }
  EXPECT_THAT(host.ExecutedBatches(),
              ElementsAre(Upsert(u"10", u"20", u"700", u"500", 0), Upsert(u"NULL", u"NULL", u"NULL", u"NULL", 1)));
}

TEST_F(OknoEditoru, SavedBoundsAreUsedAndUnchangedOnesAreNotWrittenAgain) {
  Ulozeno(100, 50, 600, 500);
  {
    const auto editor = Vytvor();
    // The saved row gives left, top, width and height, so the rectangle ends at 100 + 600 and 50 +
    // 500.
    EXPECT_EQ(editor->BoundsRect(), (TRect{100, 50, 700, 550}));
  }
  Ulozeno(0, 0, 0, 0, true);
  {
    const auto editor = Vytvor();
    EXPECT_EQ(editor->WindowState(), TWindowState::wsMaximized);
  }
  // Neither editor changed what it loaded, so neither writes.
  EXPECT_THAT(host.ExecutedBatches(), IsEmpty());
  EXPECT_THAT(zobrazene, IsEmpty());
}

TEST_F(OknoEditoru, BackAtTheInitialBoundsTheSavedRowIsDeleted) {
  Ulozeno(100, 50, 600, 500);
  {
    const auto editor = Vytvor();
    // Going back to the initial bounds removes the saved row instead of upserting the design
    // bounds.
    editor->miOriginalniVelikostClick();
  }
  EXPECT_THAT(
      host.ExecutedBatches(),
      ElementsAre(u"DELETE FROM TabVelikostEditOkna\rWHERE LoginName = SUSER_SNAME() AND FormIdent = " + kKlic));
}

// A saved left or top before the work area is moved onto it; one at or beyond its far edge keeps
// the editor where it opened (centred); with several monitors the one nearest the saved place
// counts.
TEST_F(OknoEditoru, ASavedPlaceOutsideTheWorkAreaIsBroughtBack) {
  struct Pripad {
    const char* nazev;
    std::vector<TMonitor> monitory;
    int32_t vlevo, nahore;
    // Empty optionals stand for the centred position kOtevrenoVlevo and kOtevrenoNahore.
    std::optional<int32_t> ocekavaneVlevo, ocekavaneNahore;  // none: where it opened
  };
  // A 1920 x 1080 primary monitor whose work area ends at 1040.
  const TMonitor hlavni(0, TRect{0, 0, 1920, 1080}, TRect{0, 0, 1920, 1040}, true);
  // A second monitor to the left of the primary one, so its coordinates are negative.
  const TMonitor vlevo(1, TRect{-1280, 0, 0, 1024}, TRect{-1280, 0, 0, 984}, false);
  // Traced: -300, -20 moves onto 0, 0. 1920, 1040 is at the far edge, so the editor stays centred.
  // -1500 is nearest the second monitor and is moved onto its left edge, -1280.
  const Pripad pripady[] = {
      {"left and top before the work area", {hlavni}, -300, -20, 0, 0},
      {"left and top beyond it", {hlavni}, 1920, 1040, std::nullopt, std::nullopt},
      {"inside", {hlavni}, 50, 60, 50, 60},
      {"on the second monitor", {hlavni, vlevo}, -1000, 100, -1000, 100},
      {"partly left of the second monitor", {hlavni, vlevo}, -1500, 100, -1280, 100},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    // The fixture's destructor puts the single monitor back after the loop.
    Screen().SetMonitors(p.monitory);
    Ulozeno(p.vlevo, p.nahore, 450, 420);
    const auto editor = Vytvor();
    EXPECT_EQ(editor->Left(), p.ocekavaneVlevo.value_or(kOtevrenoVlevo));
    EXPECT_EQ(editor->Top(), p.ocekavaneNahore.value_or(kOtevrenoNahore));
    // Only the place is corrected; the saved width stays.
    EXPECT_EQ(editor->Width(), 450);
  }
}

TEST_F(OknoEditoru, FailuresOfTheBoundsAreShownAndBlockNothing) {
  // The load itself fails.
  host.OnQuery(kNacteniRozmeru).Fails(u"Invalid object name 'TabVelikostEditOkna'.");
  {
    const auto editor = Vytvor();
    // The editor still opens, at its initial bounds.
    EXPECT_EQ(editor->Left(), kOtevrenoVlevo) << "the initial bounds";
  }
  ASSERT_EQ(zobrazene.size(), 1u);
  EXPECT_THAT(ToUtf8(zobrazene[0]), ::testing::HasSubstr("Invalid object name"));
  // The save goes through ExecSql: a statement the host refuses.
  ScriptedSession odmitajici;
  // 86 is not a plugin browse, so no name lookup is scripted and the key is built from the number.
  odmitajici.browse.id = 86;
  odmitajici.FailNthCallOf(u"ExecSql", 1, static_cast<HRESULT>(0x80004005), u"Deadlock");
  {
    const auto editor = Make<TfrmPlgEditor>(nullptr, Ostrel(&odmitajici), nullptr, nullptr);
    editor->SetBounds(10, 20, 700, 500);
  }
  // The refused save is the second message; the editor's closing is not blocked.
  ASSERT_EQ(zobrazene.size(), 2u);
  EXPECT_THAT(ToUtf8(zobrazene[1]), ::testing::HasSubstr("Deadlock"));
  // The first query of this session is the load, keyed TfrmPlgEditor86.
  EXPECT_EQ(odmitajici.OpenedQueries()[0],
            u"SELECT FormLeft,FormTop,FormWidth,FormHeight,Maximized\rFROM TabVelikostEditOkna\r"
            u"WHERE LoginName = SUSER_SNAME() AND FormIdent = N'TfrmPlgEditor86'")
      << "a host browse is keyed by its number";
}

// A saved row that cannot be read whole is not taken in part: the editor stays at its initial
// bounds and counts as having loaded nothing, so a window moved to the row's readable left and top
// is saved, and one closed as it opened deletes nothing.
TEST_F(OknoEditoru, ARowThatCannotBeReadWholeIsNotTakenInPart) {
  // The width cell is text that cannot be read as a number.
  host.OnQuery(kNacteniRozmeru)
      .Returns({u"FormLeft", u"FormTop", u"FormWidth", u"FormHeight", u"Maximized"},
               {{100, 50, u"široké", 500, false}});
  String sirka, vyska;
  {
    const auto editor = Vytvor();
    // No part of the row is taken: not even its readable left and top.
    EXPECT_EQ(editor->Left(), kOtevrenoVlevo);
    EXPECT_EQ(editor->Top(), kOtevrenoNahore);
    sirka = IntToStr(editor->Width());
    vyska = IntToStr(editor->Height());
    // Nothing was loaded, so moving to 100, 50 counts as a change and is upserted with the current
    // size.
    editor->SetBounds(100, 50, editor->Width(), editor->Height());
  }
  EXPECT_THAT(host.ExecutedBatches(), ElementsAre(Upsert(u"100", u"50", sirka, vyska, 0)));
  // Cleared so that only the second editor's batches are checked below.
  host.ClearLog();
  { const auto editor = Vytvor(); }
  EXPECT_THAT(host.ExecutedBatches(), IsEmpty());
  // One message per editor, each naming the value that could not be read.
  ASSERT_EQ(zobrazene.size(), 2u) << "the unreadable row is reported each time";
  EXPECT_THAT(ToUtf8(zobrazene[0]), ::testing::HasSubstr("široké"));
}

// The actions button opens its menu at the mouse, that is where the user clicked it.
TEST_F(OknoEditoru, TheActionsMenuOpensWhereTheUserClicked) {
  const auto editor = Vytvor();
  ScriptedDriver driver;
  // When the editor's window appears, the driver clicks the actions button and then closes the
  // window, which ends ShowModal.
  driver.When(u"TfrmPlgEditor").Click(u"tbAkce").Close();
  editor->ShowModal();
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_EQ(editor->PopupMenuEdit->PopupCount(), 1);
  const TToolButton& tlacitko = *editor->tbAkce;
  // The menu is expected at the centre of tbAkce, converted to screen coordinates.
  EXPECT_EQ(editor->PopupMenuEdit->LastPopupPoint(),
            tlacitko.ClientToScreen(TPoint{tlacitko.Width() / 2, tlacitko.Height() / 2}));
}

TEST_F(OknoEditoru, APluginBrowseTheHostDoesNotKnowStopsTheCreationAndAsksForTheInstallation) {
  // A plugin browse number for which no name query is scripted.
  host.browse.id = 100099;
  try {
    // If creation returns, the test fails; the expected path is the exception.
    Vytvor();
    FAIL() << "created";
  } catch (const Exception& e) {
    // The message names the browse by 99 for the id 100099 and asks for the plugin to be
    // installed.
    EXPECT_EQ(e.Message(),
              u"Nebyl nalezen def.přehled číslo \00199\001!\r\r\001Je třeba spustit instalaci pluginu!\001");
  }
  // No editor came into being, so nothing was saved.
  EXPECT_THAT(host.ExecutedBatches(), IsEmpty());
}

// ---- Pages and accelerators ---------------------------------------------------------------------

class TfedStranky final : public TfrmPlgEditor {
 public:
  TfedStranky(TComponent* owner, const Ostrel& ostrel) : TfrmPlgEditor(owner, ostrel, nullptr, nullptr) {
    // Eleven more pages after TabSheetEdit1, twelve in all, so some pages are past the nine that
    // get numbers.
    for (int i = 2; i <= 12; ++i) {
      TTabSheet& stranka = New<TTabSheet>(*this);
      stranka.SetParent(PageControlEdit);
      stranka.SetPageControl(PageControlEdit);
      stranka.SetCaption(Format(u"Strana %d", {i}));
    }
    TabSheetEdit1->SetCaption(u"Strana 1");
    // Page 3's tab is hidden, to check that its Alt+3 key is still taken but does not switch to
    // it.
    PageControlEdit->Pages(2)->SetTabVisible(false);
    // Counts page changes, so the test can tell a real switch from a swallowed key.
    PageControlEdit->OnChange = [this](TObject*) { ++zmenStranky; };
    // A label on page 1, with an edit as its focus control when sOvladacem is set.
    const auto popisek = [this](const String& text, intptr_t tag, bool sOvladacem) {
      TLabel& l = New<TLabel>(*this);
      l.SetParent(TabSheetEdit1);
      l.SetCaption(text);
      l.SetTag(tag);
      if (sOvladacem) {
        TEditOx& e = New<TEditOx>(*this);
        e.SetParent(TabSheetEdit1);
        l.SetFocusControl(&e);
      }
      return &l;
    };
    // The captions are picked for the accelerator rules: Cena takes C, so Cislo must skip to i.
    // Šířka skips its non-ASCII letters. Datum already ends in a colon. Poznámka has Tag 1. The
    // last label has no control.
    cena = popisek(u"Cena", 0, true);
    cislo = popisek(u"Cislo", 0, true);
    sirka = popisek(u"Šířka", 0, true);
    datum = popisek(u"Datum:", 0, true);
    poznamka = popisek(u"Poznámka", 1, true);
    volny = popisek(u"Bez ovladače", 0, false);
    // A data check box takes an accelerator too, but no colon.
    aktivni = &New<TDBCheckBoxOx>(*this);
    aktivni->SetParent(TabSheetEdit1);
    aktivni->SetCaption(u"Aktivní");
  }
  TLabel* cena;
  TLabel* cislo;
  TLabel* sirka;
  TLabel* datum;
  TLabel* poznamka;
  TLabel* volny;
  TDBCheckBoxOx* aktivni;
  int zmenStranky = 0;
};

TEST_F(OknoEditoru, TheFirstNinePagesAreNumberedAndGetHiddenAltDigitItems) {
  const auto editor = Make<TfedStranky>(nullptr, ostrel);
  EXPECT_EQ(editor->PageControlEdit->Pages(0)->Caption(), u"1 - Strana 1");
  EXPECT_EQ(editor->PageControlEdit->Pages(8)->Caption(), u"9 - Strana 9");
  EXPECT_EQ(editor->PageControlEdit->Pages(9)->Caption(), u"Strana 10");
  const TMenuItem& polozky = editor->PopupMenuEdit->Items();
  // miOriginalniVelikost followed by one hidden item for each of Alt+1 to Alt+9.
  ASSERT_EQ(polozky.Count(), 10);
  EXPECT_EQ(polozky.Items(0), editor->miOriginalniVelikost);
  for (int n = 1; n <= 9; ++n) {
    const TMenuItem& alt = *polozky.Items(n);
    EXPECT_EQ(alt.Name(), Format(u"Alt%d", {n}));
    EXPECT_EQ(alt.Caption(), Format(u"Zalozka %d", {n}));
    EXPECT_EQ(alt.ShortCut(), scAlt | (u'0' + n));
    EXPECT_FALSE(alt.Visible());
  }
  EXPECT_TRUE(editor->tbAkce->Visible());
  EXPECT_EQ(editor->ButtonOK->Caption(), u"OK");
  EXPECT_EQ(editor->ButtonStorno->Caption(), u"Storno");
  // The key is consumed even though page 3's tab is hidden; the active page stays and OnChange
  // does not fire.
  EXPECT_TRUE(editor->IsShortCut(scAlt | '3')) << "the key is taken";
  EXPECT_EQ(editor->PageControlEdit->ActivePageIndex(), 0) << "page 3's tab is hidden";
  EXPECT_EQ(editor->zmenStranky, 0);
  // Alt+2 switches to page index 1 and fires OnChange once.
  editor->IsShortCut(scAlt | '2');
  EXPECT_EQ(editor->PageControlEdit->ActivePageIndex(), 1);
  EXPECT_EQ(editor->zmenStranky, 1);
}

TEST_F(OknoEditoru, LabelsGetTheFirstFreeAsciiLetterAndAColon) {
  const auto editor = Make<TfedStranky>(nullptr, ostrel);
  EXPECT_EQ(editor->cena->Caption(), u"&Cena:");
  // Cena came first and took C, so the next free letter of Cislo is i.
  EXPECT_EQ(editor->cislo->Caption(), u"C&islo:");
  // Š, í and ř are not ASCII, so k is the first letter taken.
  EXPECT_EQ(editor->sirka->Caption(), u"Šíř&ka:");
  EXPECT_EQ(editor->datum->Caption(), u"&Datum:");
  EXPECT_EQ(editor->poznamka->Caption(), u"&Poznámka") << "Tag 1 keeps the caption without a colon";
  EXPECT_EQ(editor->volny->Caption(), u"Bez ovladače") << "a label of no control is left alone";
  EXPECT_EQ(editor->aktivni->Caption(), u"&Aktivní");
}

// ---- Labels and hints of data controls ----------------------------------------------------------

TEST_F(OknoEditoru, ADataControlTakesLabelHintAndBindingFromItsColumn) {
  // The prepared definitions of the test set.
  const TplgDefiniceAkci definice(Definice());
  // The actions of browse bZkouska, which give the editor its column definitions.
  TplgAkcePrehledu akce(Ostrel(), bZkouska, &TridaTfedZkouska);
  const Owned<TDataSource> zdroj = Make<TDataSource>(nullptr);
  const auto editor = Make<TfrmPlgEditor>(nullptr, ostrel, &akce, zdroj.get());
  TLabel& lbNazev = New<TLabel>(*editor);
  TDBEditOX& edNazev = New<TDBEditOX>(*editor);
  TLabel& lbZkratka = New<TLabel>(*editor);
  TDBEditOX& edZkratka = New<TDBEditOX>(*editor);
  TLabel& lbNeni = New<TLabel>(*editor);
  TDBEditOX& edNeni = New<TDBEditOX>(*editor);
  TDBComboBoxOx& cbStav = New<TDBComboBoxOx>(*editor);
  std::vector<TControl*> povinne;
  std::vector<TControl*> vsechny;
  // Label, control, column, and the lists the control is added to.
  editor->SetLabelAndDBEdit(&lbNazev, &edNazev, u"Nazev", {&povinne, &vsechny});
  // The trailing 2 picks the column's abbreviated public name.
  editor->SetLabelAndDBEdit(&lbZkratka, &edZkratka, u"Nazev", {}, 2);
  editor->SetLabelAndDBEdit(&lbNeni, &edNeni, u"Neni", {&vsechny});
  // No label; the combo box items come from the column's conversion list, in its order.
  editor->SetLabelAndDBEdit(nullptr, &cbStav, u"Stav");
  EXPECT_EQ(lbNazev.Caption(), u"Název");
  EXPECT_EQ(lbNazev.FocusControl(), &edNazev);
  EXPECT_EQ(edNazev.Hint(), u"Název nástroje");
  EXPECT_TRUE(edNazev.ShowHint());
  EXPECT_EQ(edNazev.DataField(), u"Nazev");
  EXPECT_EQ(edNazev.DataSource(), zdroj.get());
  EXPECT_EQ(lbZkratka.Caption(), u"Náz.");
  EXPECT_EQ(lbNeni.Caption(), u"???");
  EXPECT_EQ(edNeni.Hint(), u"");
  EXPECT_EQ(cbStav.Items().Count(), 2);
  EXPECT_EQ(cbStav.Items()[0], u"Rozpracovaný");
  EXPECT_EQ(cbStav.Items()[1], u"Hotový");
  // Each control lands only in the lists passed to its own call.
  EXPECT_THAT(povinne, ElementsAre(&edNazev));
  EXPECT_THAT(vsechny, ElementsAre(&edNazev, &edNeni));
}

}  // namespace

// ---- Icons --------------------------------------------------------------------------------------

TEST_F(OknoEditoru, NavigationAndActionButtonsShowTheIconSetOnceItIsLoaded) {
  {
    // Before the global icon module exists, the buttons get no picture and the toolbar no image
    // list.
    const Owned<TfrmPlgEditor> bezSady = Vytvor();
    EXPECT_EQ(bezSady->A_Prior->ImageIndex(), -1);
    EXPECT_EQ(bezSady->ToolBarEdit->Images(), nullptr);
  }
  // Creating the global module with set 0; the editor created next takes its indexes.
  plgVytvorDataModuleGlobPLG(0);
  const Owned<TfrmPlgEditor> editor = Vytvor();
  const TImageIndexes& idx = plgIkony();
  EXPECT_NE(idx.iiDBPrior, -1);
  EXPECT_EQ(editor->A_Prior->ImageIndex(), idx.iiDBPrior);
  EXPECT_EQ(editor->A_Next->ImageIndex(), idx.iiDBNext);
  EXPECT_EQ(editor->tbAkce->ImageIndex(), idx.iiPopupMenu);
  // The toolbar uses the 24-pixel list.
  EXPECT_EQ(editor->ToolBarEdit->Images(), plgSeznamIkon(24));
  // Freed so that later tests start without the module. The checks above are EXPECTs, so this line
  // runs even when one of them fails.
  plgUvolniDataModuleGlobPLG();
}

// The navigation buttons lose their captions to their pictures; their hints keep what the captions
// said, with the keys, so that a person's pointer and a screen reader still learn what they do.
TEST_F(OknoEditoru, NavigationButtonsWithoutCaptionsAreNamedByTheirHints) {
  const Owned<TfrmPlgEditor> editor = Vytvor();
  // Emptied so that only the pictures show.
  EXPECT_EQ(editor->TBPrior->Caption(), u"");
  EXPECT_EQ(editor->TBNext->Caption(), u"");
  // The hint keeps what the caption said, with its key.
  EXPECT_EQ(editor->TBPrior->Hint(), u"<-- (Ctrl+PgUp)");
  EXPECT_EQ(editor->TBNext->Hint(), u"--> (Ctrl+PgDn)");
  EXPECT_TRUE(editor->TBPrior->ShowHint());
  EXPECT_TRUE(editor->TBNext->ShowHint());
}
