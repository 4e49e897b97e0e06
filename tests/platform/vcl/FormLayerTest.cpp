// What the remaining windows rely on: modeless windows a user acts on while their caller works,
// windows disabled under a modal one, keys of a national layout, the save dialog, text files in a
// code page, edit masks, list scrolling, alignment, and icons of several sizes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/ScriptedDriver.h"
#include "rtl/Convert.h"
#include "rtl/TextFile.h"
#include "sysrt/sysrt.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/Keyboard.h"
#include "vcl/StdCtrls.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A progress window a long run shows while it works: a stop button that sets the caller's flag.
class TfrmPrubeh : public TForm {
 public:
  TfrmPrubeh(TComponent* owner, bool& stop) : TForm(owner) {
    SetCaption(u"Průběh");
    bStop = &New<TButton>(*this);
    bStop->SetName(u"bStop");
    bStop->SetParent(this);
    bStop->SetCaption(u"Přerušit");
    bStop->OnClick = [&stop](TObject*) { stop = true; };
  }
  TButton* bStop;
};

// The caller's loop: one piece of work per step, serving messages between them.
int Pracuj(bool& stop, int kroku) {
  int hotovo = 0;
  for (; hotovo < kroku && !stop; ++hotovo) Application().ProcessMessages();
  return hotovo;
}

std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
}

}  // namespace

TEST(Modeless, TheUserActsOnAModelessWindowWhileItsCallerKeepsWorking) {
  bool stop = false;
  const Owned<TfrmPrubeh> okno = Make<TfrmPrubeh>(nullptr, stop);
  ScriptedDriver driver;
  driver.When(u"Průběh").Expect(u"bStop", u"Caption", u"Přerušit").Click(u"bStop");
  okno->Show();
  const int hotovo = Pracuj(stop, 10);
  okno->Hide();
  // The expectation took the first break of the loop, the click the second.
  EXPECT_EQ(hotovo, 2);
  EXPECT_TRUE(stop);
  EXPECT_THAT(driver.Failures(), IsEmpty());
  EXPECT_THAT(driver.Log(), ElementsAre(u"show TfrmPrubeh \"Průběh\"", u"expect bStop.Caption", u"click bStop",
                                        u"hide TfrmPrubeh \"Průběh\""));
}

TEST(Modeless, AWaitStepHoldsTheRestOfTheScriptUntilTheCallerWaitsForTheUser) {
  bool stop = false;
  const Owned<TfrmPrubeh> okno = Make<TfrmPrubeh>(nullptr, stop);
  ScriptedDriver driver;
  driver.When(u"Průběh").Wait().Click(u"bStop");
  okno->ShowForm();
  EXPECT_EQ(Pracuj(stop, 10), 10) << "the click waits while the caller works";
  EXPECT_FALSE(stop);
  EXPECT_TRUE(Application().HandleMessage());  // the wait passes
  Application().ProcessMessages();             // the click
  EXPECT_TRUE(stop);
  EXPECT_FALSE(Application().HandleMessage()) << "the script is used up";
  okno->HideForm();
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

TEST(Modeless, AWindowUnderAModalOneTakesNoInput) {
  bool stop = false;
  const Owned<TfrmPrubeh> prubeh = Make<TfrmPrubeh>(nullptr, stop);
  const Owned<TForm> dotaz = Make<TForm>(nullptr);
  dotaz->SetCaption(u"Dotaz");
  ScriptedDriver driver;
  driver.When(u"Průběh").Click(u"bStop");
  driver.When(u"Dotaz").Check([&](IFormView&) {
    EXPECT_FALSE(prubeh->Enabled());
    Application().ProcessMessages();  // the modeless window's step must wait
    EXPECT_FALSE(stop);
  }).Close();
  prubeh->ShowForm();
  dotaz->ShowModal();
  EXPECT_TRUE(prubeh->Enabled()) << "enabled again once the modal window closed";
  Pracuj(stop, 3);
  EXPECT_TRUE(stop);
  prubeh->HideForm();
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

TEST(Modeless, WithoutADriverWaitingForTheUserEndsAtOnce) {
  bool stop = false;
  const Owned<TfrmPrubeh> okno = Make<TfrmPrubeh>(nullptr, stop);
  okno->ShowForm();
  EXPECT_FALSE(Application().HandleMessage()) << "no message and nobody to act: waiting code goes on";
  okno->PostMessage(WM_USER + 1);
  EXPECT_TRUE(Application().HandleMessage());
  okno->HideForm();
}

TEST(Modeless, AScriptedWindowClosedBeforeItsLastStepIsAFailure) {
  bool stop = false;
  const Owned<TfrmPrubeh> okno = Make<TfrmPrubeh>(nullptr, stop);
  ScriptedDriver driver;
  driver.When(u"Průběh").Click(u"bStop");
  okno->ShowForm();
  okno->HideForm();
  EXPECT_THAT(driver.Failures(), ElementsAre(u"TfrmPrubeh \"Průběh\" closed before its step click bStop"));
}

// --- Keyboard layouts

class Layout : public ::testing::Test {
 protected:
  ~Layout() override { SysSetKeyboardLayout(kLayoutUS); }
  // An edit that logs its key codes, on a form the driver types into.
  std::vector<uint16_t> Scan(uint32_t layout, const std::u16string& text, String& typed,
                             const std::function<void(TEdit&)>& prepare = {}) {
    SysSetKeyboardLayout(layout);
    const Owned<TForm> form = Make<TForm>(nullptr);
    form->SetCaption(u"Čtečka");
    TEdit& edit = New<TEdit>(*form);
    edit.SetName(u"EditKod");
    edit.SetParent(form.get());
    std::vector<uint16_t> keys;
    edit.OnKeyDown = [&keys](TObject*, uint16_t& key, TShiftState) { keys.push_back(key); };
    if (prepare) prepare(edit);
    ScriptedDriver driver;
    driver.When(u"Čtečka").Focus(u"EditKod").Scan(text).Close();
    form->ShowModal();
    EXPECT_THAT(driver.Failures(), IsEmpty());
    typed = edit.Text();
    return keys;
  }
};

TEST_F(Layout, AReaderTypingOnTheCzechLayoutSendsKeyCodesThatTypeOtherCharacters) {
  String typed;
  EXPECT_THAT(Scan(kLayoutCzech, u"123-45", typed), ElementsAre('1', '2', '3', VK_OEM_PLUS, '4', '5'));
  EXPECT_EQ(typed, u"+ěš=čř");
  EXPECT_THAT(Scan(kLayoutUS, u"123-45", typed), ElementsAre('1', '2', '3', VK_OEM_MINUS, '4', '5'));
  EXPECT_EQ(typed, u"123-45");
}

TEST_F(Layout, KeyCodesLetAHandlerRestoreWhatTheReaderMeant) {
  // The reader's rule: 187 stands for "-"; a digit, letter or "-" key replaces the typed character.
  String typed;
  uint16_t pending = 0;
  Scan(kLayoutCzech, u"A12-Y", typed, [&pending](TEdit& edit) {
    edit.OnKeyDown = [&pending](TObject*, uint16_t& key, TShiftState) {
      const uint16_t k = key == VK_OEM_PLUS ? 45 : key;
      pending = (k == 45 || (k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z')) ? k : 0;
    };
    edit.OnKeyPress = [&pending](TObject*, char16_t& c) {
      if (pending) c = static_cast<char16_t>(pending);
      pending = 0;
    };
  });
  // On the Czech layout the US "Y" key is the one with the code of Z.
  EXPECT_EQ(typed, u"A12-Z");
}

TEST_F(Layout, APersonTypesCharactersOfTheLayoutWithTheirKeys) {
  SysSetKeyboardLayout(kLayoutCzech);
  const Owned<TForm> form = Make<TForm>(nullptr);
  form->SetCaption(u"Psaní");
  TEdit& edit = New<TEdit>(*form);
  edit.SetName(u"Edit");
  edit.SetParent(form.get());
  std::vector<uint16_t> keys;
  edit.OnKeyDown = [&keys](TObject*, uint16_t& key, TShiftState) { keys.push_back(key); };
  ScriptedDriver driver;
  driver.When(u"Psaní").Type(u"Edit", u"ě2ó").Close();
  form->ShowModal();
  EXPECT_EQ(edit.Text(), u"ě2ó");
  // "ó" has no key of its own on the layout: it arrives without a key event.
  EXPECT_THAT(keys, ElementsAre('2', '2'));
}

// --- Save dialog and text files

TEST(SaveDialog, AddsTheDefaultExtensionAndAsksBeforeReplacingAFile) {
  const std::filesystem::path existing = TempFile("vysledky.txt");
  std::ofstream(existing) << "old";
  ScriptedDriver driver;
  driver.AnswerSaveFile(existing.u16string());
  driver.AnswerMessageBox(IDNO);  // do not replace: the dialog asks again
  const std::filesystem::path fresh = TempFile("nove");
  driver.AnswerSaveFile(fresh.u16string());
  TSaveDialog dialog(nullptr);
  dialog.Filter = u"TXT|*.txt|*|*.*";
  dialog.DefaultExt = u"txt";
  dialog.Include(TOpenOption::ofOverwritePrompt);
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, fresh.u16string() + u".txt");
  ASSERT_EQ(driver.SaveRequests().size(), 2u);
  EXPECT_EQ(driver.SaveRequests()[0].filter, u"TXT|*.txt|*|*.*");
  EXPECT_TRUE(driver.SaveRequests()[0].overwritePrompt);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_NE(driver.MessageBoxes()[0].text.find(u"already exists"), std::u16string::npos);
  EXPECT_THAT(driver.Failures(), IsEmpty());
  std::filesystem::remove(existing);
}

TEST(SaveDialog, IsCancelledWithoutADriver) {
  TSaveDialog dialog(nullptr);
  EXPECT_FALSE(dialog.Execute());
}

TEST(TextFile, IsWrittenInTheGivenCodePage) {
  const std::filesystem::path file = TempFile("kod");
  const auto read = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  WriteTextFile(file.u16string(), u"Kůň\r\n", 1250);
  EXPECT_EQ(read(), "K\xF9\xF2\r\n");
  WriteTextFile(file.u16string(), u"Kůň\r\n", CP_UTF8);
  EXPECT_EQ(read(), "K\xC5\xAF\xC5\x88\r\n");
  std::filesystem::remove(file);
  EXPECT_THROW(WriteTextFile(u"/no/such/folder/x.txt", u"x", 1250), EInOutError);
}

// --- Controls

TEST(EditMask, TypingFillsThePositionsAndKeepsTheLiterals) {
  const Owned<TForm> form = Make<TForm>(nullptr);
  form->SetCaption(u"Maska");
  TEdit& edit = New<TEdit>(*form);
  edit.SetName(u"EditObdobi");
  edit.SetParent(form.get());
  edit.SetEditMask(u"99 \\\\ 9999;1; ");
  ScriptedDriver driver;
  driver.When(u"Maska").Type(u"EditObdobi", u"1x2 2025").Close();
  form->ShowModal();
  // "x" and the typed blank are refused; the literals " \ " stay in place.
  EXPECT_EQ(edit.Text(), u"12 \\ 2025");
  EXPECT_THAT(driver.Failures(), IsEmpty());
}

TEST(ListView, MakingAnItemVisibleScrollsAsLittleAsNeeded) {
  const Owned<TForm> form = Make<TForm>(nullptr);
  TListView& list = New<TListView>(*form);
  list.SetParent(form.get());
  list.SetViewStyle(TViewStyle::vsReport);
  list.SetBounds(0, 0, 200, 100);  // a 20-pixel header and four rows of 17
  for (int i = 0; i < 20; ++i) list.AddItem().SetCaption(IntToStr(i));
  ASSERT_EQ(list.VisibleRowCount(), 4);
  list.Item(10).MakeVisible();
  EXPECT_EQ(list.TopIndex(), 7);
  EXPECT_EQ(list.TopItem(), &list.Item(7));
  list.Item(8).MakeVisible();
  EXPECT_EQ(list.TopIndex(), 7) << "already in view";
  list.Item(2).MakeVisible();
  EXPECT_EQ(list.TopIndex(), 2);
}

TEST(Alignment, AlignedAndAnchoredControlsFollowTheirParent) {
  const Owned<TForm> form = Make<TForm>(nullptr);
  form->SetBorderStyle(TFormBorderStyle::bsNone);
  form->SetBounds(0, 0, 300, 200);
  TPanel& dole = New<TPanel>(*form);
  dole.SetParent(form.get());
  dole.SetHeight(40);
  dole.SetAlign(TAlign::alBottom);
  TPanel& zbytek = New<TPanel>(*form);
  zbytek.SetParent(form.get());
  zbytek.SetAlign(TAlign::alClient);
  TButton& ok = New<TButton>(dole);
  ok.SetParent(&dole);
  ok.SetBounds(210, 8, 80, 25);
  ok.SetAnchors(akRight | akBottom);
  EXPECT_EQ(dole.BoundsRect(), (TRect{0, 160, 300, 200}));
  EXPECT_EQ(zbytek.BoundsRect(), (TRect{0, 0, 300, 160}));
  form->SetBounds(0, 0, 400, 300);
  EXPECT_EQ(dole.BoundsRect(), (TRect{0, 260, 400, 300}));
  EXPECT_EQ(zbytek.BoundsRect(), (TRect{0, 0, 400, 260}));
  EXPECT_EQ(ok.BoundsRect(), (TRect{310, 8, 390, 33}));
}

// A page control's sheets fill it below its tabs, and what stands on a sheet follows the sheet
// when the window is sized: a button anchored right moves, a field anchored on both sides stretches.
TEST(Alignment, SheetsFillTheirPageControlAndLayTheirControlsOutAgain) {
  const Owned<TForm> form = Make<TForm>(nullptr);
  form->SetBorderStyle(TFormBorderStyle::bsNone);
  form->SetBounds(0, 0, 300, 200);
  TPageControl& stranky = New<TPageControl>(*form);
  stranky.SetParent(form.get());
  stranky.SetAlign(TAlign::alClient);
  TTabSheet& prvni = New<TTabSheet>(*form);
  prvni.SetPageControl(&stranky);
  TTabSheet& druha = New<TTabSheet>(*form);
  druha.SetPageControl(&stranky);
  EXPECT_EQ(prvni.BoundsRect(), (TRect{2, 23, 298, 198}));
  EXPECT_EQ(druha.BoundsRect(), (TRect{2, 23, 298, 198}));
  TEdit& pole = New<TEdit>(*form);
  pole.SetParent(&prvni);
  pole.SetBounds(8, 8, 200, 21);
  pole.SetAnchors(akLeft | akTop | akRight);
  TButton& tlacitko = New<TButton>(*form);
  tlacitko.SetParent(&prvni);
  tlacitko.SetBounds(210, 140, 75, 25);
  tlacitko.SetAnchors(akRight | akBottom);
  form->SetBounds(0, 0, 250, 260);
  EXPECT_EQ(prvni.BoundsRect(), (TRect{2, 23, 248, 258}));
  EXPECT_EQ(pole.BoundsRect(), (TRect{8, 8, 158, 29}));
  EXPECT_EQ(tlacitko.BoundsRect(), (TRect{160, 200, 235, 225}));
}

TEST(Canvas, TextWidthGrowsWithTheTextAndTheFont) {
  TCanvas platno;
  platno.Font().SetHeight(-11);
  EXPECT_EQ(platno.TextWidth(u""), 0);
  EXPECT_EQ(platno.TextWidth(u"Probíhá"), 43);  // 7 characters of 6.05 pixels, rounded up
  EXPECT_EQ(platno.TextHeight(u"Probíhá"), 14);
  platno.Font().SetHeight(-22);
  EXPECT_EQ(platno.TextWidth(u"Probíhá"), 85);
}

TEST(ProgressBar, AMarqueeBarShowsNoPosition) {
  const Owned<TForm> form = Make<TForm>(nullptr);
  TProgressBar& bar = New<TProgressBar>(*form);
  bar.SetName(u"Pruh");
  bar.SetParent(form.get());
  bar.SetStyle(TProgressBarStyle::pbstMarquee);
  ControlView view;
  bar.Describe(view);
  EXPECT_EQ(view.text, u"marquee");
  bar.SetState(TProgressBarState::pbsPaused);
  view = ControlView{};
  bar.Describe(view);
  EXPECT_THAT(view.traits, ::testing::Contains(u"paused"));
}

// --- Icons

namespace {

// An ICO stream of PNG images of the given sizes; `damaged` sizes carry a PNG that claims another
// size than its directory entry.
std::string Ico(const std::vector<int>& sizes, const std::vector<int>& damaged = {}) {
  const auto png = [](int size) {
    std::string data("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (int shift : {24, 16, 8, 0}) data += static_cast<char>((size >> shift) & 0xFF);
    for (int shift : {24, 16, 8, 0}) data += static_cast<char>((size >> shift) & 0xFF);
    return data + std::string(13, '\0');
  };
  std::string head("\0\0\1\0", 4);
  head += static_cast<char>(sizes.size());
  head += '\0';
  std::string images;
  const size_t start = 6 + 16 * sizes.size();
  for (int size : sizes) {
    const bool bad = std::find(damaged.begin(), damaged.end(), size) != damaged.end();
    const std::string image = png(bad ? size + 1 : size);
    const uint32_t length = static_cast<uint32_t>(image.size());
    const uint32_t offset = static_cast<uint32_t>(start + images.size());
    head += static_cast<char>(size);
    head += static_cast<char>(size);
    head += std::string("\0\0\1\0\x20\0", 6);
    head.append(reinterpret_cast<const char*>(&length), 4);
    head.append(reinterpret_cast<const char*>(&offset), 4);
    images += image;
  }
  return head + images;
}

}  // namespace

TEST(Icon, GivesTheImageOfTheAskedSizeOrTheNearestLargerAtThatSize) {
  TIcon icon;
  icon.LoadFromStream(Ico({16, 32, 48}));
  EXPECT_EQ(icon.ImageCount(), 3);
  struct Case {
    int asked;
    int imageWidth;
  };
  for (const Case c : {Case{16, 16}, Case{24, 32}, Case{32, 32}, Case{64, 48}}) {
    SCOPED_TRACE(c.asked);
    icon.ReleaseHandle();
    icon.SetSize(c.asked, c.asked);
    icon.HandleNeeded();
    EXPECT_EQ(icon.Width(), c.asked);
    // The picture is the one image it took, as an ICO of its own.
    EXPECT_EQ(static_cast<uint8_t>(icon.Bytes()[6]), c.imageWidth);
    EXPECT_EQ(icon.Bytes()[4], 1);
  }
}

TEST(Icon, ADamagedImageGivesNoHandleAndADamagedDirectoryIsRefused) {
  TIcon icon;
  icon.LoadFromStream(Ico({16, 32}, {32}));
  icon.SetSize(32, 32);
  EXPECT_THROW(icon.HandleNeeded(), EInvalidGraphic);
  TImageList list(nullptr);
  list.SetSize(32, 32);
  EXPECT_EQ(list.AddIcon(icon), -1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_THROW(icon.LoadFromStream(std::string("\0\0\1\0\5\0", 6)), EInvalidGraphic);
}
