// Window pictures: the page of a window, its PNG through headless Chromium, the pictures of a run
// of the ostrel program, and the program's usage.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>
#include <utility>

#include "host/FormPicture.h"
#include "host/OstrelProgram.h"
#include "host/PictureDriver.h"
#include "plugin/PluginLibrary.h"
#include "rtl/Convert.h"
#include "vcl/ComCtrls.h"
#include "vcl/FormView.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"

namespace {

// Reads a whole file as bytes. A missing file gives an empty string, which the checks then fail
// on.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A folder of the test's own, removed at the end.
struct Folder {
  // The process id in the name keeps test processes that run at once out of each other's folders.
  // create_directories also accepts a folder left behind, and the destructor removes the folder
  // with everything in it.
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("pictures-" + std::to_string(getpid()));
  Folder() { std::filesystem::create_directories(path); }
  ~Folder() { std::filesystem::remove_all(path); }
};

// A small window: a label, a disabled button, a check box, and a tree whose node shows a picture.
class TfrmUkazka : public TForm {
 public:
  // Each control gets the form as its owner through New and as its parent through SetParent, which
  // is what puts it on the form's page.
  explicit TfrmUkazka(TComponent* owner) : TForm(owner) {
    SetName(u"frmUkazka");
    SetCaption(u"Ukázka <oken>");
    SetClientWidth(300);
    SetClientHeight(200);
    TLabel& label = New<TLabel>(*this);
    label.SetParent(this);
    label.SetBounds(8, 8, 200, 16);
    // The \x01 characters around the middle word are emphasis marks, which the page turns into
    // <b>…</b>.
    label.SetCaption(u"Příliš \x01žluťoučký\x01 kůň");
    TButton& button = New<TButton>(*this);
    button.SetName(u"bOK");
    button.SetParent(this);
    button.SetBounds(200, 160, 90, 25);
    button.SetCaption(u"&Provést");
    // The disabled state is what makes the page draw the button's text in grey.
    button.SetEnabled(false);
    TCheckBox& check = New<TCheckBox>(*this);
    check.SetName(u"chbVse");
    check.SetParent(this);
    check.SetBounds(8, 160, 100, 17);
    check.SetCaption(u"Vše");
    check.SetChecked(true);
    TImageList& images = New<TImageList>(*this);
    TGraphic picture(u"ikona", 16, 16);
    // The picture's bytes are a PNG signature followed by four more characters, nine bytes in all;
    // embedded as base64 they become twelve characters with no padding.
    picture.SetBytes(u"image/png", std::string("\x89PNG fake", 9));
    images.Add(picture);
    TTreeView& tree = New<TTreeView>(*this);
    tree.SetName(u"Strom");
    tree.SetParent(this);
    tree.SetBounds(8, 30, 284, 120);
    tree.SetImages(&images);
    // Image index 0 refers to the one picture added to the image list above.
    tree.Items().Add(u"Kořen").SetImageIndex(0);
  }
};

}  // namespace

TEST(FormPicture, APageShowsTheWindowAtItsSizeWithItsControlsAndPictures) {
  const Owned<TfrmUkazka> okno = Make<TfrmUkazka>(nullptr);
  // The window is moved to 100,100 but keeps its size, so the test can show the page takes the
  // window's size, not its position.
  okno->SetBounds(100, 100, okno->Width(), okno->Height());
  okno->ShowForm();
  FormView view(*okno);
  PictureSize size;
  const std::string page = RenderFormPicture(view, &size);
  // RenderFormPicture fills size through the pointer; tests that need no size pass nullptr
  // instead.
  EXPECT_EQ(size.width, okno->Width());
  EXPECT_EQ(size.height, okno->Height());
  EXPECT_TRUE(Contains(page, "Ukázka &lt;oken&gt;")) << "the caption, escaped";
  EXPECT_TRUE(Contains(page, "Příliš <b>žluťoučký</b> kůň")) << "emphasis marks are bold";
  EXPECT_TRUE(Contains(page, "left:200px;top:160px;width:90px;height:25px;")) << "the button at its place";
  EXPECT_TRUE(Contains(page, "color:#a0a0a0;")) << "the disabled button is grey";
  EXPECT_TRUE(Contains(page, "&#x2714;")) << "the ticked check box";
  EXPECT_TRUE(Contains(page, "Kořen"));
  EXPECT_TRUE(Contains(page, "src='data:image/png;base64,iVBORyBmYWtl'")) << "the node's picture, embedded";
  EXPECT_FALSE(Contains(page, "http")) << "the page needs nothing from elsewhere";
}

// Whatever a window holds reaches its page only as text: attributes are quoted with ' and every
// ' inside them is an entity, a font name is a CSS string with its quotes escaped, and a lone half
// of a surrogate pair is U+FFFD that leaves the character after it escaped as any other.
TEST(FormPicture, TextsReachThePageOnlyAsText) {
  const Owned<TForm> okno = Make<TForm>(nullptr);
  okno->SetName(u"frmOkno");
  // Each text below puts a quote, markup or CSS in a different place: the caption, two font names,
  // a label, an edit field, a picture's name and a picture's type.
  okno->SetCaption(u"Okno' onclick='alert(1)");
  okno->Font().SetName(u"Tahoma' onmouseover='alert(2)");
  TLabel& popisek = New<TLabel>(*okno);
  popisek.SetName(u"lbPopisek");
  popisek.SetParent(okno.get());
  popisek.SetBounds(8, 8, 200, 16);
  // \xD83D is a high surrogate with no low half after it. It becomes U+FFFD (UTF-8 EF BF BD), and
  // the '<' after it is still escaped as &lt;.
  popisek.SetCaption(u"\xD83D<img src=x onerror=alert(3)>");
  popisek.Font().SetName(u"x\";}*{background:url(//example.invalid/)}\\");
  TEdit& pole = New<TEdit>(*okno);
  pole.SetName(u"EditNazev");
  pole.SetParent(okno.get());
  pole.SetBounds(8, 30, 200, 21);
  // \xDE00 is a low surrogate with no high half before it, and it is handled the same way.
  pole.SetText(u"a\xDE00<b>'");
  TImageList& obrazky = New<TImageList>(*okno);
  // This picture has no bytes, so the page shows its name, which contains a quote, in a title
  // attribute.
  obrazky.Add(TGraphic(u"ikona' onload='alert(4)", 16, 16));
  TGraphic vadny(u"png", 16, 16);
  // Here the quote is in the type rather than the name, so it lands inside the data: URL of the
  // src attribute.
  vadny.SetBytes(u"image/png' onerror='alert(5)", std::string("\x89PNG", 4));
  obrazky.Add(vadny);
  TTreeView& strom = New<TTreeView>(*okno);
  strom.SetName(u"Strom");
  strom.SetParent(okno.get());
  strom.SetBounds(8, 60, 200, 60);
  strom.SetImages(&obrazky);
  strom.Items().Add(u"bez obrázku").SetImageIndex(0);
  strom.Items().Add(u"s obrázkem").SetImageIndex(1);
  okno->ShowForm();
  const std::string page = RenderFormPicture(FormView(*okno), nullptr);
  okno->HideForm();

  // A quote followed by a blank and a handler name would mean a text had closed its attribute and
  // opened another; the page must hold none of these.
  for (const char* handler : {"onclick", "onmouseover", "onerror", "onload"})
    EXPECT_FALSE(Contains(page, std::string("' ") + handler)) << handler << " in\n" << page;
  EXPECT_FALSE(Contains(page, "<img src=x")) << page;
  EXPECT_FALSE(Contains(page, "url(")) << "a font name adds no CSS of its own";
  EXPECT_TRUE(Contains(page, "Okno&#39; onclick=&#39;alert(1)"));
  EXPECT_TRUE(Contains(page, "\xEF\xBF\xBD&lt;img src=x onerror=alert(3)&gt;"));
  EXPECT_TRUE(Contains(page, "a\xEF\xBF\xBD&lt;b&gt;&#39;"));
  // In a CSS string every ASCII character but letters, digits and the blank is a hexadecimal
  // escape, which one blank ends.
  EXPECT_TRUE(Contains(page, R"(font-family:"Tahoma\27  onmouseover\3d \27 alert\28 2\29 ",)"));
  // Under the CSS rule, ' becomes \27 and the blank after the escape ends it, so "Tahoma' "
  // becomes "Tahoma\27  " with two blanks. In the second name, " becomes \22 and the backslash
  // becomes \5c, so nothing can end the string early.
  EXPECT_TRUE(Contains(
      page, R"(font-family:"x\22 \3b \7d \2a \7b background\3a url\28 \2f \2f example\2e invalid\2f \29 \7d \5c ",)"));
  EXPECT_TRUE(Contains(page, "title='ikona&#39; onload=&#39;alert(4)'"));
  // The broken type stays inside the src value and is followed by ;base64, as any other type would
  // be.
  EXPECT_TRUE(Contains(page, "src='data:image/png&#39; onerror=&#39;alert(5);base64,"));
}

TEST(FormPicture, OwnerDrawnPanelsShowWhatWasDrawnAndADropDownButtonItsArrow) {
  const Owned<TForm> okno = Make<TForm>(nullptr);
  okno->SetCaption(u"Stav");
  TImageList& obrazky = New<TImageList>(*okno);
  TGraphic ikona(u"ikona", 16, 16);
  ikona.SetBytes(u"image/png", std::string("\x89PNG fake", 9));
  obrazky.Add(ikona);
  TStatusBar& stav = New<TStatusBar>(*okno);
  stav.SetName(u"Stav");
  stav.SetParent(okno.get());
  stav.SetBounds(0, 180, 300, 20);
  TStatusPanel& panel = stav.AddPanel();
  // psOwnerDraw makes the bar call OnDrawPanel for this panel, and the page shows what the handler
  // drew, not the panel's text.
  panel.SetStyle(TStatusPanelStyle::psOwnerDraw);
  panel.SetText(u"PANELTEXT");
  // The handler draws picture 0 at the panel's corner in the selected style, which the page shows
  // at opacity 0.4, and writes its text 20 pixels to the right.
  stav.OnDrawPanel = [&](TStatusBar* bar, TStatusPanel&, const TRect& r) {
    obrazky.Draw(bar->Canvas(), r.Left, r.Top, 0, TDrawingStyle::dsSelected);
    bar->Canvas().TextOut(r.Left + 20, r.Top, u"NAKRESLENO");
  };
  TToolBar& lista = New<TToolBar>(*okno);
  lista.SetName(u"Lista");
  lista.SetParent(okno.get());
  lista.SetBounds(0, 0, 300, 24);
  // The button is owned by the form but parented by the tool bar, so it appears inside the bar.
  // tbsDropDown gives it the arrow the page shows as &#x25BC;.
  TToolButton& tlacitko = New<TToolButton>(*okno);
  tlacitko.SetName(u"Ulozit");
  tlacitko.SetParent(&lista);
  tlacitko.SetCaption(u"Uložit");
  tlacitko.SetStyle(TToolButtonStyle::tbsDropDown);
  okno->ShowForm();
  const std::string page = RenderFormPicture(FormView(*okno), nullptr);
  EXPECT_TRUE(Contains(page, "NAKRESLENO"));
  EXPECT_FALSE(Contains(page, "PANELTEXT")) << "an owner-drawn panel shows what its owner drew";
  EXPECT_TRUE(Contains(page, ";opacity:0.4'")) << "the selected style blends the picture";
  EXPECT_TRUE(Contains(page, "&#x25BC;")) << "the drop-down arrow";
  okno->HideForm();
}

TEST(FormPicture, ChromiumRendersAPageToAPngOfTheWindowsSize) {
  // FindChromium returns an empty path when it finds no browser, and the test is then skipped
  // instead of failed.
  const std::filesystem::path chromium = FindChromium();
  if (chromium.empty()) GTEST_SKIP() << "Chromium is not installed (scripts/setup-deps.sh installs it)";
  const Owned<TfrmUkazka> okno = Make<TfrmUkazka>(nullptr);
  okno->ShowForm();
  FormView view(*okno);
  PictureSize size;
  const Folder folder;
  const std::filesystem::path page = folder.path / "ukazka.html";
  // RenderFormPicture fills size while writing the page, and the same size is passed to RenderPng
  // to set the picture's dimensions.
  std::ofstream(page) << RenderFormPicture(view, &size);
  const std::filesystem::path png = folder.path / "ukazka.png";
  std::string error;
  ASSERT_TRUE(RenderPng(chromium, page, size, png, error)) << error;
  const std::string bytes = Read(png);
  // 24 bytes cover the eight-byte PNG signature and the IHDR chunk up to the end of the height
  // field. Bytes 1 to 3 of the signature are the letters PNG.
  ASSERT_GE(bytes.size(), 24u);
  ASSERT_EQ(bytes.substr(1, 3), "PNG");
  // Reads a big-endian 32-bit number. In a PNG, the IHDR width sits at offset 16 and the height at
  // offset 20.
  const auto number = [&](size_t at) {
    return static_cast<uint8_t>(bytes[at]) << 24 | static_cast<uint8_t>(bytes[at + 1]) << 16 |
           static_cast<uint8_t>(bytes[at + 2]) << 8 | static_cast<uint8_t>(bytes[at + 3]);
  };
  EXPECT_EQ(number(16), okno->Width());
  EXPECT_EQ(number(20), okno->Height());
}

// A driver behind the picture driver that closes every window, as an unattended host does.
struct Bezobsluzny final : IWindowDriver {
  // Every message box answers IDOK at once, so no run waits for a person.
  int32_t MessageBox(const char16_t*, const char16_t*, uint32_t) override { return IDOK; }
};

// Pages are created, never written through a name that exists: a link planted in a shared folder
// (to a file, or dangling) and a folder in the way each cost their page, reported with the file
// and the reason, and nothing outside the folder changes. The numbers go on, so later pages are
// written.
TEST(PictureDriverTest, PagesAreCreatedNewAndNeverWrittenThroughWhatIsThere) {
  const Folder folder;
  const std::filesystem::path venku = folder.path / "venku";
  std::filesystem::create_directories(venku);
  std::ofstream(venku / "obet.txt") << "obet";
  // 001 is a link to an existing file, 002 a link to a file that does not exist, and 003 a folder,
  // so the first three page names are all taken.
  std::filesystem::create_symlink(venku / "obet.txt", folder.path / "001-TForm.html");
  std::filesystem::create_symlink(venku / "nova.html", folder.path / "002-TForm.html");
  std::filesystem::create_directory(folder.path / "003-TForm.html");
  const Owned<TForm> okno = Make<TForm>(nullptr);
  okno->SetName(u"frmOkno");
  okno->ShowForm();
  const FormView view(*okno);
  Bezobsluzny bezobsluzny;
  PictureDriver obrazky(bezobsluzny, folder.path);
  // Four pictures of one window are taken. The first three names are refused but still use up
  // their numbers, so the fourth page is 004 and shows "Okno 4".
  for (int i = 1; i <= 4; ++i) {
    okno->SetCaption(u"Okno " + IntToStr(i));
    obrazky.Picture(view);
  }
  okno->HideForm();
  // Pages() lists only the pages that were written, and Failures() holds one message per refused
  // page, in order.
  ASSERT_EQ(obrazky.Pages().size(), 1u);
  EXPECT_EQ(obrazky.Pages()[0].file, folder.path / "004-TForm.html");
  EXPECT_TRUE(Contains(Read(folder.path / "004-TForm.html"), "Okno 4"));
  const std::vector<std::string>& chyby = obrazky.Failures();
  ASSERT_EQ(chyby.size(), 3u);
  EXPECT_EQ(chyby[0], "cannot write the page " + (folder.path / "001-TForm.html").string() +
                          ": it exists already (a symbolic link)");
  EXPECT_TRUE(Contains(chyby[1], "002-TForm.html: it exists already (a symbolic link)"));
  EXPECT_TRUE(Contains(chyby[2], "003-TForm.html: it exists already (a folder)"));
  // The linked file keeps its content and the dangling link's target is never created, so nothing
  // was written through a link.
  EXPECT_EQ(Read(venku / "obet.txt"), "obet");
  EXPECT_FALSE(std::filesystem::exists(venku / "nova.html"));
}

// Each test registers the plug-in with OSTREL_PICTURES set to html, and TearDown unsets it so
// later tests do not inherit it. folder_ gives each test a folder of its own.
class OstrelPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("OSTREL_PICTURES", "html", 1);
    ASSERT_EQ(Run({"register"}).code, kOstrelOk);
  }
  void TearDown() override { unsetenv("OSTREL_PICTURES"); }
  struct Vystup {
    int code;
    std::string out;
    std::string err;
  };
  Vystup Run(const std::vector<std::string>& arguments) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunOstrelProgram(arguments, plugin_test::BinFolder(), in, out, err);
    return {code, out.str(), err.str()};
  }
  plugin_test::TemporaryRegistry registry_;
  Folder folder_;
};

TEST_F(OstrelPictures, AnInstallationRunPicturesTheInstallationAndAlterationWindowsWithTheHostsIcons) {
  // Command -1 with --yes runs the installation. Pages are numbered in the order the windows
  // appear: 001 is the installation window and 002 the alteration window.
  const Vystup vystup =
      Run({"run", "--browse", "871", "--command", "-1", "--yes", "--pictures", folder_.path.string()});
  ASSERT_EQ(vystup.code, kOstrelOk) << vystup.out << vystup.err;
  const std::string instalace = Read(folder_.path / "001-TfrmInstalace.html");
  EXPECT_TRUE(Contains(instalace, "Kontrola pluginu Brenol")) << instalace.substr(0, 300);
  const std::string alterace = Read(folder_.path / "002-TsqAlterForm.html");
  EXPECT_TRUE(Contains(alterace, "Změna struktury databáze"));
  // The tree's root shows the host's database icon; the window paints its own at 16,1.
  const size_t strom = alterace.find("data-name='TreeView1'");
  ASSERT_NE(strom, std::string::npos);
  EXPECT_TRUE(Contains(alterace.substr(strom), "PlugKorvex2Brenol"));
  EXPECT_NE(alterace.find("src='data:image/x-icon;base64,", strom), std::string::npos);
  EXPECT_TRUE(Contains(alterace.substr(0, strom), "position:absolute;left:16px;top:1px"));
  // Each page's path is also printed on stdout as a "picture:" line.
  EXPECT_TRUE(Contains(vystup.out, "  picture: " + (folder_.path / "001-TfrmInstalace.html").string()));
}

TEST_F(OstrelPictures, AFolderThatCannotBeWrittenIsRefusedBeforeTheRun) {
  const std::filesystem::path file = folder_.path / "soubor";
  std::ofstream(file) << "x";
  // No folder can be created below a regular file, so --pictures is refused. The test asks only
  // for some code other than success.
  const Vystup vystup =
      Run({"run", "--browse", "871", "--command", "-2", "--yes", "--pictures", (file / "obrazky").string()});
  EXPECT_NE(vystup.code, kOstrelOk);
  EXPECT_TRUE(Contains(vystup.err, "--pictures")) << vystup.err;
  EXPECT_FALSE(Contains(vystup.out, "Run of")) << "nothing ran";
}

// The pages and PNGs of an earlier run in the folder are removed before the run (other files
// stay), so the folder holds this run's pictures only. A symbolic link among those names, or in
// the place of the folder or of its check's file, stops the command before the run, and what the
// link points to stays as it was.
TEST_F(OstrelPictures, AnEarlierRunsPicturesAreRemovedAndLinksRefused) {
  // Two files with picture names and one other file are planted. After the run the stale PNG is
  // gone and the note is untouched, while 001-TfrmAbout.html holds a page from this run.
  std::ofstream(folder_.path / "001-TfrmAbout.html") << "earlier";
  std::ofstream(folder_.path / "007-TsqAlterForm.png") << "earlier";
  std::ofstream(folder_.path / "poznamky.txt") << "mine";
  const Vystup vystup = Run({"run", "--browse", "871", "--command", "-2", "--yes", "--pictures", folder_.path.string()});
  ASSERT_EQ(vystup.code, kOstrelOk) << vystup.out << vystup.err;
  EXPECT_FALSE(std::filesystem::exists(folder_.path / "007-TsqAlterForm.png"));
  EXPECT_EQ(Read(folder_.path / "poznamky.txt"), "mine");
  EXPECT_TRUE(Contains(Read(folder_.path / "001-TfrmAbout.html"), "<!DOCTYPE html>"));

  const std::filesystem::path obet = folder_.path / "obet.txt";
  std::ofstream(obet) << "obet";
  const std::filesystem::path odkaz = folder_.path / "odkaz";
  std::filesystem::create_symlink(folder_.path / "jinam", odkaz);
  // There are three links, each in a folder of its own: a picture name in a, the probe file's name
  // in b, and c, which is itself a link to folder a. slozka is the folder the run is given.
  for (const auto& [cesta, cil, slozka, duvod] :
       std::vector<std::tuple<std::string, std::filesystem::path, std::filesystem::path, std::string>>{
           {"a/005-TfrmAbout.html", obet, folder_.path / "a", "005-TfrmAbout.html: it is a symbolic link"},
           {"b/.ostrel-pictures-probe", obet, folder_.path / "b", ".ostrel-pictures-probe: it is a symbolic link"},
           {"c", folder_.path / "a", folder_.path / "c", "it is a symbolic link"}}) {
    SCOPED_TRACE(cesta);
    std::filesystem::create_directories((folder_.path / cesta).parent_path());
    std::filesystem::create_symlink(cil, folder_.path / cesta);
    // Each refusal is a failure of the command, not a usage error, and it comes before any output
    // of the run.
    const Vystup odmitnuti = Run({"run", "--browse", "871", "--command", "-2", "--yes", "--pictures", slozka.string()});
    EXPECT_EQ(odmitnuti.code, kOstrelFailed);
    EXPECT_TRUE(Contains(odmitnuti.err, duvod)) << odmitnuti.err;
    EXPECT_FALSE(Contains(odmitnuti.out, "Run of")) << "nothing ran";
    // The link itself stays in place; it is not removed the way a stale picture is.
    EXPECT_TRUE(std::filesystem::is_symlink(folder_.path / cesta));
  }
  EXPECT_EQ(Read(obet), "obet");
  // No run wrote into folder a, either directly or through c, so it holds no page.
  EXPECT_FALSE(std::filesystem::exists(folder_.path / "a" / "001-TfrmAbout.html"));
}

// Input whose first read runs a test's action, so a test can change things while a window waits.
class VstupSAkci : public std::streambuf {
 public:
  VstupSAkci(std::string text, std::function<void()> akce) : text_(std::move(text)), akce_(std::move(akce)) {}

 protected:
  // The first underflow runs the action and clears it, so the action runs only once. The text then
  // becomes the get area, and podan_ stops any later underflow from handing it out again, so the
  // next read after it sees end of file.
  int_type underflow() override {
    if (akce_) std::exchange(akce_, nullptr)();
    if (gptr() == egptr() && !podan_) {
      setg(text_.data(), text_.data(), text_.data() + text_.size());
      podan_ = true;
    }
    return gptr() == egptr() ? traits_type::eof() : traits_type::to_int_type(*gptr());
  }

 private:
  std::string text_;
  std::function<void()> akce_;
  bool podan_ = false;
};

// A page that cannot be written is reported on stderr, with the file and the reason, and the
// command's exit code says so even though the run succeeded.
TEST_F(OstrelPictures, APageThatCannotBeWrittenIsReportedAndFailsTheCommand) {
  const std::filesystem::path slozka = folder_.path / "okna";
  // The input types tajne into EditHeslo and then closes the window. The action runs at the first
  // read, while the first page is already written and the window waits, and it removes the
  // pictures folder, so the second page has nowhere to go.
  VstupSAkci vstup("type EditHeslo tajne\nclose\n", [&] { std::filesystem::remove_all(slozka); });
  std::istream in(&vstup);
  std::ostringstream out, err;
  const int code = RunOstrelProgram({"run", "--browse", "871", "--command", "-6", "--pictures", slozka.string()},
                                    plugin_test::BinFolder(), in, out, err);
  EXPECT_EQ(code, kOstrelFailed) << out.str() << err.str();
  // The run itself succeeds; only the lost page makes the exit code kOstrelFailed.
  EXPECT_TRUE(Contains(out.str(), "Run succeeded.")) << out.str();
  EXPECT_TRUE(Contains(out.str(), "  picture: " + (slozka / "001-TfrmPreklady.html").string())) << out.str();
  EXPECT_TRUE(Contains(err.str(), "ostrel: --pictures: cannot write the page " + (slozka / "002-TfrmPreklady.html").string() +
                                      ": No such file or directory\n"))
      << err.str();
  EXPECT_TRUE(Contains(err.str(), "could not be written\n")) << err.str();
}

TEST(OstrelUsage, HelpPrintsTheUsageOfEveryCommandAndSucceeds) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    // The built binary runs as a separate process, so --help is handled by the real command line.
    // stderr is discarded, and stdout is read through the pipe.
    const std::string command = (plugin_test::BinFolder() / "ostrel").string() + " " + option + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // pclose returns the wait status, from which WEXITSTATUS takes the exit code.
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const char* line : {"  ostrel --help", "  ostrel demo", "  ostrel register", "  ostrel unregister",
                             "  ostrel run", "  ostrel install"})
      EXPECT_TRUE(Contains(out, line)) << line << " in\n" << out;
  }
}
