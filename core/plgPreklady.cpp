// Translation exchange: the window, its checks, the upload and the download of the archives.
#include "core/plgPreklady.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/plgArchiv.h"
#include "core/plgKonfig.h"
#include "rtl/Convert.h"
#include "rtl/FileSystem.h"
#include "rtl/Format.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/ToolEdit.h"

namespace {

// Message numbers passed to plgHlaska; the window takes each caption and error text from the
// message table when it is shown, never from fixed strings.
constexpr TplgTxt kTxtOK = 1;
constexpr TplgTxt kTxtStorno = 2;
constexpr TplgTxt kTxtZavrit = 15;
constexpr TplgTxt kTxtHeslo = 163;
constexpr TplgTxt kTxtZobrazitHeslo = 164;
constexpr TplgTxt kTxtAdresar = 165;
constexpr TplgTxt kTxtVysledek = 166;
constexpr TplgTxt kTxtChybiHeslo = 168;
constexpr TplgTxt kTxtChybiAdresar = 169;
constexpr TplgTxt kTxtAdresarNeexistuje = 170;

// Client size and side margin; the constructor derives every position from these three, e.g. the
// field width is 430 − 2 × 16 = 398.
constexpr int32_t kSirka = 430;
constexpr int32_t kVyska = 415;
constexpr int32_t kOkraj = 16;

// Each panel spans the full client width from the left edge and has no outer bevel; its alignment
// decides where it ends up, so the top and height given here matter only until the form realigns.
TPanel& Panel(TfrmPreklady& form, StringView jmeno, TAlign zarovnani, int32_t top, int32_t height) {
  TPanel& panel = form.Prvek<TPanel>(&form, jmeno, 0, top, kSirka, height);
  panel.SetBevelOuter(TBevelCut::bvNone);
  panel.SetAlign(zarovnani);
  return panel;
}

String SeDvojteckou(TplgTxt hlaska) { return plgHlaska(hlaska) + u":"; }

constexpr StringView kHvezdicky = u"***";

// A password this short also stands inside other words ("x" in "wsTranslationPortal.asmx"), where
// it is no password: it is masked only where it stands on its own.
constexpr size_t kNejdelsiKratkeHeslo = 3;

// A digit by its code range, a letter because its upper and lower case differ: "x" gives "X" and
// "x", so it is a word character, while ".", "_" and " " are not.
bool JeZnakSlova(char16_t znak) {
  const String jeden(1, znak);
  return (znak >= u'0' && znak <= u'9') || AnsiUpperCase(jeden) != AnsiLowerCase(jeden);
}

// The text with every occurrence of the password, in any letter case, that no letter or digit
// touches replaced by stars.
String BezSamostatnehoHesla(StringView text, StringView heslo) {
  const String velky = AnsiUpperCase(text);
  const String hledany = AnsiUpperCase(heslo);
  String vysledek;
  size_t hotovo = 0;
  // Matches are found in the upper-cased copy, so case does not matter, and the search moves on by
  // one character so overlapping candidates are still tried. The masked text keeps the original
  // letters between matches.
  for (size_t at = velky.find(hledany); at != String::npos; at = velky.find(hledany, at + 1)) {
    const size_t konec = at + hledany.size();
    // at >= hotovo skips a match that overlaps one already masked. Example: text "x.asmx x",
    // password "x": index 0 is followed by '.', so it is masked; index 5 follows 'm', so it is
    // kept; index 7 follows a blank, so it is masked; the result is "***.asmx ***".
    const bool samostatne = at >= hotovo && (at == 0 || !JeZnakSlova(text[at - 1])) &&
                            (konec == text.size() || !JeZnakSlova(text[konec]));
    if (!samostatne) continue;
    vysledek += String(text.substr(hotovo, at - hotovo)) + String(kHvezdicky);
    hotovo = konec;
  }
  return vysledek + String(text.substr(hotovo));
}

// The text with the password, as typed and without its surrounding blanks, in any letter case,
// replaced by stars: the portal's texts (names, fault reasons) may repeat it. A password longer
// than kNejdelsiKratkeHeslo is masked wherever it occurs, a shorter one where it stands alone.
String BezHesla(StringView text, StringView heslo) {
  String vysledek(text);
  // The password as typed and its trimmed form are tried in turn, and an empty form is skipped.
  // For " abcd ", both forms are 4 or more characters, so each is replaced everywhere; for "ab",
  // only occurrences with no word character beside them are masked.
  for (const String& podoba : {String(heslo), Trim(heslo)}) {
    if (podoba.empty()) continue;
    vysledek = podoba.size() > kNejdelsiKratkeHeslo
                   ? StringReplace(vysledek, podoba, kHvezdicky, ReplaceFlags::All | ReplaceFlags::IgnoreCase)
                   : BezSamostatnehoHesla(vysledek, podoba);
  }
  return vysledek;
}

}  // namespace

// Example: a row with W = 200, a Czech text and an empty SK column gives ID "200", CZ set and SK
// left unset rather than an empty byte array.
ArrayOfText plgTextyProPortal(std::span<const TplgHlaska> radky) {
  ArrayOfText texty;
  texty.reserve(radky.size());
  const auto neprazdny = [](StringView text) {
    return text.empty() ? std::optional<TByteDynArray>() : std::optional<TByteDynArray>(ToUtf8(text));
  };
  for (const TplgHlaska& radek : radky) {
    Text text;
    text.ID = IntToStr(radek.W);
    text.CZ = ToUtf8(radek.H);
    text.SK = neprazdny(radek.SK);
    text.EN = neprazdny(radek.E);
    text.DE = neprazdny(radek.D);
    text.I = neprazdny(radek.I);
    texty.push_back(std::move(text));
  }
  return texty;
}

// Layout: the password panel covers 0–105, the folder panel 105–165 and the buttons the bottom 40;
// the result panel fills the rest (210 high) and holds a memo 182 high anchored on all sides. OK
// sits at 256 and Storno at 339, leaving an 8-pixel gap between them.
TfrmPreklady::TfrmPreklady(TComponent* owner) : TfrmPlgPredek(owner) {
  SetName(u"frmPreklady");
  SetClientWidth(kSirka);
  SetClientHeight(kVyska);
  const int32_t sirkaPole = kSirka - 2 * kOkraj;

  PanelHeslo = &Panel(*this, u"PanelHeslo", TAlign::alTop, 0, 105);
  lbHeslo = &Prvek<TLabel>(PanelHeslo, u"lbHeslo", kOkraj, 16, sirkaPole, 13);
  EditHeslo = &Prvek<TEdit>(PanelHeslo, u"EditHeslo", kOkraj, 34, sirkaPole, 21);
  EditHeslo->SetPasswordChar(u'*');
  lbHeslo->SetFocusControl(EditHeslo);
  chbZobrazitHeslo = &Prvek<TCheckBox>(PanelHeslo, u"chbZobrazitHeslo", kOkraj, 66, sirkaPole, 17);
  chbZobrazitHeslo->OnClick = [this](TObject*) { chbZobrazitHesloClick(); };

  PanelCesta = &Panel(*this, u"PanelCesta", TAlign::alTop, 105, 60);
  lbCesta = &Prvek<TLabel>(PanelCesta, u"lbCesta", kOkraj, 6, sirkaPole, 13);
  ceCesta = &Prvek<TComboEdit>(PanelCesta, u"ceCesta", kOkraj, 24, sirkaPole, 21);
  ceCesta->SetGlyphKind(TGlyphKind::gkEllipsis);
  ceCesta->OnButtonClick = [this](TObject*) { ceCestaButtonClick(); };
  lbCesta->SetFocusControl(ceCesta);

  PanelButtons = &Panel(*this, u"PanelButtons", TAlign::alBottom, kVyska - 40, 40);
  bOK = &Prvek<TButton>(PanelButtons, u"bOK", kSirka - 2 * 75 - 8 - kOkraj, 7, 75, 25);
  bOK->SetDefault(true);
  bOK->OnClick = [this](TObject*) { bOKClick(); };
  bStorno = &Prvek<TButton>(PanelButtons, u"bStorno", kSirka - 75 - kOkraj, 7, 75, 25);
  bStorno->SetCancel(true);
  bStorno->SetModalResult(mrCancel);

  PanelVysledek = &Panel(*this, u"PanelVysledek", TAlign::alClient, 165, kVyska - 165 - 40);
  lbVysledek = &Prvek<TLabel>(PanelVysledek, u"lbVysledek", kOkraj, 6, sirkaPole, 13);
  MemoVysledek = &Prvek<TMemo>(PanelVysledek, u"MemoVysledek", kOkraj, 24, sirkaPole,
                               PanelVysledek->Height() - 24 - 4);
  MemoVysledek->SetAnchors(akLeft | akTop | akRight | akBottom);
  MemoVysledek->SetReadOnly(true);
  MemoVysledek->SetScrollBars(TScrollStyle::ssVertical);
  lbVysledek->SetFocusControl(MemoVysledek);

  OnCreate = [this](TObject*) { FormCreate(); };
}

// The texts are set here, not in the constructor, so they follow the user's language at creation
// time. All three fields start empty.
void TfrmPreklady::FormCreate() {
  SetCaption(PluginKonfig().PluginSystemoveJmeno());
  bOK->SetCaption(plgHlaska(kTxtOK));
  bStorno->SetCaption(plgHlaska(kTxtStorno));
  lbHeslo->SetCaption(SeDvojteckou(kTxtHeslo));
  lbCesta->SetCaption(SeDvojteckou(kTxtAdresar));
  lbVysledek->SetCaption(SeDvojteckou(kTxtVysledek));
  chbZobrazitHeslo->SetCaption(plgHlaska(kTxtZobrazitHeslo));
  EditHeslo->Clear();
  ceCesta->Clear();
  MemoVysledek->Lines().Clear();
}

TModalResult TfrmPreklady::ShowModalEx(const Ostrel& ostrel, TplgSmerPrenosuHlasek smer) {
  FOstrel = ostrel;
  FSmerPrenosu = smer;
  // Realign after hiding the folder panel lets the client-aligned result panel take over the space
  // it leaves.
  PanelCesta->SetVisible(smer == sphDoDLL);
  Realign(0, 0);
  return ShowModal();
}

// A password character of 0 shows the typed text as it is.
void TfrmPreklady::chbZobrazitHesloClick() { EditHeslo->SetPasswordChar(chbZobrazitHeslo->Checked() ? 0 : u'*'); }

// The dialog opens at the folder already typed; if it is cancelled, the field stays unchanged.
void TfrmPreklady::ceCestaButtonClick() {
  TDirectoryDialogOx dialog(nullptr);
  dialog.Title = plgHlaska(kTxtAdresar);
  dialog.Directory = ceCesta->Text();
  if (dialog.Execute()) ceCesta->SetText(dialog.Directory);
}

// Every memo line is masked with the password currently in the edit, so portal texts that repeat
// it never reach the memo.
void TfrmPreklady::Radek(const String& text) { MemoVysledek->Lines().Add(BezHesla(text, EditHeslo->Text())); }

void TfrmPreklady::bOKClick() {
  const String heslo = EditHeslo->Text();
  if (Trim(heslo).empty()) {
    FOstrel.ShowError(plgHlaska(kTxtChybiHeslo));
    EditHeslo->SetFocus();
    return;
  }
  String adresar;
  if (FSmerPrenosu == sphDoDLL) {
    // The trimmed folder is written back so the user sees the exact path that was checked.
    // is_directory with an error_code does not throw: a path it cannot examine counts as a folder
    // that does not exist.
    adresar = Trim(ceCesta->Text());
    ceCesta->SetText(adresar);
    std::error_code chyba;
    const TplgTxt vada = adresar.empty()                                                         ? kTxtChybiAdresar
                         : !std::filesystem::is_directory(ToPath(adresar), chyba) ? kTxtAdresarNeexistuje
                                                                                                  : 0;
    if (vada) {
      FOstrel.ShowError(plgHlaska(vada));
      ceCesta->SetFocus();
      return;
    }
  }
  try {
    const TPluginKonfig& konfigurace = PluginKonfig();
    wsSoap portal({konfigurace.PluginAdresaPortalu() + String(kPortalPath), konfigurace.PluginSystemoveJmeno(),
                   konfigurace.PluginCasovyLimitPortalu()});
    portal.Login(konfigurace.PluginSystemoveJmeno(), heslo, plgVerzeApiPortalu);
    // A Logoff failure after a failed exchange is swallowed so that the exchange's exception is
    // the one rethrown; a Logoff failure after a successful exchange reaches the outer handler
    // like any other error.
    try {
      if (FSmerPrenosu == sphNaWeb)
        Nahraj(portal);
      else
        Stahni(portal, adresar);
    } catch (const Exception&) {
      // The exchange's own error is the one to report.
      try {
        portal.Logoff();
      } catch (const Exception&) {
      }
      throw;
    }
    portal.Logoff();
  } catch (Exception& chyba) {
    // The message goes on to the host, which shows it: without the password too.
    chyba.SetMessage(BezHesla(chyba.Message(), heslo));
    // The "Chyba: " line is masked a second time by Radek; the message is already masked before it
    // is rethrown to the host.
    Radek(u"Chyba: " + chyba.Message());
    throw;
  }
  // Reached only when no exception left the block, so a failed exchange keeps OK visible for
  // another try.
  bOK->Hide();
  bStorno->SetCaption(plgHlaska(kTxtZavrit));
}

void TfrmPreklady::Nahraj(wsSoap& portal) {
  // Only the rows after the framework's last message (plgPosledniHlaskaFrameworku + 1 onwards) are
  // sent. The IDs CheckTexts returns are passed to Commit unchanged, with an empty second list,
  // and each counter becomes a line such as "New texts: 5".
  portal.PutTexts(plgTextyProPortal(std::span(GplgHlasky).subspan(plgPosledniHlaskaFrameworku + 1)));
  ArrayOfString stare;
  for (const OldText& text : portal.CheckTexts()) stare.push_back(text.ID);
  const CommitResult vysledek = portal.Commit(stare, {});
  for (const auto& [popis, pocet] : {std::pair{u"New texts: ", vysledek.New},
                                     std::pair{u"Changed texts: ", vysledek.Changed},
                                     std::pair{u"Activated texts: ", vysledek.Activated},
                                     std::pair{u"Deactivated texts: ", vysledek.Deactivated},
                                     std::pair{u"InfosChanged texts: ", vysledek.InfosChanged},
                                     std::pair{u"AuthorsChanged texts: ", vysledek.AuthorsChanged},
                                     std::pair{u"CategoriesChanged texts: ", vysledek.CategoriesChanged}})
    Radek(popis + IntToStr(pocet));
}

void TfrmPreklady::Stahni(wsSoap& portal, const String& adresar) {
  // The folder and the file's name joined as the system joins them (a Windows folder ends in '\').
  const std::filesystem::path slozka = ToPath(adresar);
  const String& systemoveJmeno = PluginKonfig().PluginSystemoveJmeno();
  const ArrayOfLanguage jazyky = portal.GetLanguages();
  // The count is checked before any file is fetched, so a refused list writes nothing at all.
  if (jazyky.size() > plgNejviceJazykuStazeni)
    throw Exception(Format(u"The portal lists %d languages, more than the %d one download fetches; none was saved.",
                           {static_cast<int64_t>(jazyky.size()), static_cast<int64_t>(plgNejviceJazykuStazeni)}));
  for (const Language& jazyk : jazyky) {
    Radek(jazyk.PubName + u" (" + IntToStr(jazyk.ID) + u")");
    // Example: system name "Abc" and language 5 give "AbcLng5.zip" in the chosen folder. The
    // portal contributes only the numeric ID to the name.
    const String soubor = FromPath(slozka / ToPath(systemoveJmeno + u"Lng" + IntToStr(jazyk.ID) + u".zip"));
    const TByteDynArray archiv = portal.GetLanguageFile(jazyk.ID, TypeOfFile::PluginDll);
    // A refused archive stops the whole loop, and archives already written for earlier languages
    // stay in the folder.
    if (const String vada = plgVadaArchivu(archiv); !vada.empty())
      throw Exception(Format(u"%s was not saved: %s.", {soubor, vada}));
    WriteFileWhole(soubor, archiv);
    Radek(soubor + u" (" + IntToStr(static_cast<int64_t>(archiv.size())) + u" bytes)");
    Radek(String());
  }
}

void plgOtevriPreklady(const Ostrel& ostrel, TplgSmerPrenosuHlasek smer) {
  // The window belongs to okno and is destroyed when this function returns; its modal result is
  // not used.
  const Owned<TfrmPreklady> okno = Make<TfrmPreklady>(nullptr);
  okno->ShowModalEx(ostrel, smer);
}
