// The About window: its design, the rows and their looks, the pages and their keys.
#include "core/plgAbout.h"

#include <any>

#include "core/plgHlasky.h"
#include "core/plgKonfig.h"
#include "core/plgMain.h"
#include "core/plgObjekt.h"
#include "definitions/plgDefinice.h"
#include "framework/plgDmGlob.h"
#include "installer/plgInstalace.h"
#include "ostrel/ComError.h"
#include "rtl/Convert.h"
#include "rtl/Format.h"
#include "sysrt/sysrt.h"
#include "vcl/ActnList.h"
#include "vcl/Clipbrd.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

// Numbers of the plug-in's message texts, passed to plgHlaska.
constexpr TplgTxt kTxtOK = 1;
constexpr TplgTxt kTxtOPluginu = 49;
constexpr TplgTxt kTxtKopirovat = 50;
constexpr TplgTxt kTxtNazev = 51;
constexpr TplgTxt kTxtHodnota = 52;
constexpr TplgTxt kTxtVerze = 53;
constexpr TplgTxt kTxtVyrobce = 54;
constexpr TplgTxt kTxtMinVerze = 55;
constexpr TplgTxt kTxtJadro = 56;
constexpr TplgTxt kTxtAno = 84;
constexpr TplgTxt kTxtZakladniInformace = 97;
constexpr TplgTxt kTxtTechnickyPopis = 98;
constexpr TplgTxt kTxtMinVerzeSQL = 99;
constexpr TplgTxt kTxtNeinstalovano = 100;
constexpr TplgTxt kTxtInstalovanaVerze = 101;
constexpr TplgTxt kTxtUmisteni = 102;
constexpr TplgTxt kTxtIdentifikator = 114;
constexpr TplgTxt kTxtNepouzito = 115;
constexpr TplgTxt kTxtLogo = 116;
constexpr TplgTxt kTxtIdentifikaceVyrobce = 119;
constexpr TplgTxt kTxtHistorieVerzi = 120;
constexpr TplgTxt kTxtTichaInstalace = 171;

// The framework's own version: 2.0.2021.0504.
constexpr uint64_t kVerzeFrameworku = (uint64_t{0x200} << 32) | 0x20210504;

// Sizes of the design: the client area, the page control and the inside of a page under its tabs.
constexpr int32_t kSirka = 728;
constexpr int32_t kVyska = 530;
constexpr int32_t kOkraj = 10;
constexpr int32_t kSirkaStranek = 708;
constexpr int32_t kVyskaStranek = 470;
constexpr int32_t kSirkaStranky = kSirkaStranek - 4;
constexpr int32_t kVyskaStranky = kVyskaStranek - 25;

// SetPageControl adds the sheet as a page of the control, so the pages take the creation order of
// the constructor, which the "1 - " to "4 - " captions and the Alt+digit actions rely on.
TTabSheet& Stranka(TfrmAbout& form, StringView jmeno) {
  TTabSheet& stranka = form.Prvek<TTabSheet>(form.PageControlMain, jmeno, 2, 23, kSirkaStranky, kVyskaStranky);
  stranka.SetPageControl(form.PageControlMain);
  stranka.SetAnchors(akLeft | akTop | akRight | akBottom);
  return stranka;
}

TMemo& Memo(TfrmAbout& form, TTabSheet& stranka, StringView jmeno) {
  TMemo& memo = form.Prvek<TMemo>(&stranka, jmeno, 0, 0, kSirkaStranky, kVyskaStranky);
  memo.SetAlign(TAlign::alClient);
  memo.SetReadOnly(true);
  memo.SetScrollBars(TScrollStyle::ssVertical);
  return memo;
}

// Rows whose data holds no int32_t, such as an empty std::any, count as plain rows.
int32_t Znacka(const TListItem& radek) {
  const auto* znacka = std::any_cast<int32_t>(&radek.Data());
  return znacka ? *znacka : TfrmAbout::kRadekBezny;
}

// The folder of a path: the path without its file name, with its trailing slash.
String Adresar(StringView cesta) {
  // Either slash ends the folder: "C:\a\b.dll" gives "C:\a\"; a path with no slash gives an empty
  // text, which makes the double-click do nothing.
  const size_t lomitko = cesta.find_last_of(u"/\\");
  return lomitko == StringView::npos ? String() : String(cesta.substr(0, lomitko + 1));
}

String TextGUID(const GUID& guid) {
  char16_t text[kGuidTextSize];
  StringFromGUID2(guid, text, kGuidTextSize);
  return String(text);
}

}  // namespace

String plgInstalovanaVerzeText(StringView ulozena, bool zmenyOK) {
  if (ulozena == u"000000000000") return plgHlaska(kTxtNeinstalovano);
  // Characters 0–1 give the major number (1 when not numeric), 2–3 the minor (0 when not numeric),
  // and 4–7 and 8–11 are copied as text, so "010220210504" becomes "1.2.2021.0504".
  const String verze = Format(u"%d.%d.%s.%s", {StrToIntDef(Copy(ulozena, 0, 2), 1), StrToIntDef(Copy(ulozena, 2, 2), 0),
                                               Copy(ulozena, 4, 4), Copy(ulozena, 8, 4)});
  return zmenyOK ? Format(u"%s (%s)", {verze, plgHlaska(kTxtOK)}) : Format(u"%s (ERROR)", {verze});
}

TfrmAbout::TfrmAbout(TComponent* owner) : TfrmPlgPredek(owner) {
  SetName(u"frmAbout");
  SetClientWidth(kSirka);
  SetClientHeight(kVyska);
  SetKeyPreview(true);

  // The page control fills the client area less a 10-pixel margin on each side: 10 + 708 + 10 =
  // 728.
  PageControlMain = &Prvek<TPageControl>(this, u"PageControlMain", kOkraj, kOkraj, kSirkaStranek, kVyskaStranek);
  PageControlMain->SetAnchors(akLeft | akTop | akRight | akBottom);
  tsInfo = &Stranka(*this, u"tsInfo");
  PaintBoxInfo = &Prvek<TPaintBox>(tsInfo, u"PaintBoxInfo", 8, 8, 32, 32);
  PaintBoxInfo->OnPaint = [this](TObject*) { PaintBoxInfoPaint(); };
  // The list starts at 48 to leave room for the 32-pixel icon at 8; its height of 445 - 49 = 396
  // ends at 404, leaving 8 pixels above bCopy at 412, whose bottom at 437 keeps an 8-pixel margin.
  LV_Info = &Prvek<TListView>(tsInfo, u"LV_Info", 48, 8, kSirkaStranky - 48 - 8, kVyskaStranky - 8 - 8 - 25 - 8);
  LV_Info->SetAnchors(akLeft | akTop | akRight | akBottom);
  LV_Info->SetViewStyle(TViewStyle::vsReport);
  LV_Info->SetGridLines(true);
  LV_Info->SetReadOnly(true);
  LV_Info->SetRowSelect(true);
  LV_Info->AddColumn().SetWidth(200);
  LV_Info->AddColumn().SetWidth(350);
  // Only the canvas font is changed; defaultDraw is left alone, so the default drawing uses that
  // font.
  LV_Info->OnCustomDrawItem = [this](TObject*, TListItem* item, TCustomDrawState, bool& defaultDraw) {
    LV_InfoCustomDrawItem(item, defaultDraw);
  };
  LV_Info->OnDblClick = [this](TObject*) { LV_InfoDblClick(); };
  bCopy = &Prvek<TButton>(tsInfo, u"bCopy", 48, kVyskaStranky - 8 - 25, 90, 25);
  bCopy->SetAnchors(akLeft | akBottom);
  bCopy->OnClick = [this](TObject*) { bCopyClick(); };

  tsLogo = &Stranka(*this, u"tsLogo");
  ImageLogoAbout = &Prvek<TImage>(tsLogo, u"ImageLogoAbout", 0, 0, 105, 105);
  ImageLogoAbout->SetAutoSize(true);
  ImageLogoAbout->SetTransparent(true);

  tsTechPopis = &Stranka(*this, u"tsTechPopis");
  MemoTechPopis = &Memo(*this, *tsTechPopis, u"MemoTechPopis");
  tsHistorieVerzi = &Stranka(*this, u"tsHistorieVerzi");
  MemoHistorieVerzi = &Memo(*this, *tsHistorieVerzi, u"MemoHistorieVerzi");

  // The button sits 10 pixels below the page control (top 490), right-aligned with it at 718;
  // being both Default and Cancel, Enter and Esc both close the window with mrOk.
  bOK = &Prvek<TButton>(this, u"bOK", kSirka - kOkraj - 75, kOkraj + kVyskaStranek + 10, 75, 25);
  bOK->SetAnchors(akRight | akBottom);
  bOK->SetDefault(true);
  bOK->SetCancel(true);
  bOK->SetModalResult(mrOk);

  ActionList = &New<TActionList>(*this);
  ActionList->SetName(u"ActionList");
  TAction** akce[] = {&A_Zalozka1, &A_Zalozka2, &A_Zalozka3, &A_Zalozka4};
  // Action n gets Alt plus the key code of digit n ('1' to '4') and Tag n, which
  // A_Zalozka_X_Execute maps to page n - 1.
  for (int32_t n = 1; n <= 4; ++n) {
    TAction& a = New<TAction>(*this);
    a.SetName(Format(u"A_Zalozka%d", {n}));
    a.SetActionList(ActionList);
    a.SetShortCut(static_cast<TShortCut>(scAlt | (u'0' + n)));
    a.SetTag(n);
    a.OnExecute = [this](TObject* sender) { A_Zalozka_X_Execute(sender); };
    *akce[n - 1] = &a;
  }

  // KeyPreview, set above, lets the form see the keys before the focused control does.
  OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) { FormKeyDown(key, shift); };
  OnCreate = [this](TObject*) { FormCreate(); };
}

void TfrmAbout::FormCreate() {
  LV_Info->Font().SetName(plgNahradniFont(LV_Info->Font().Name()));
  bCopy->SetCaption(plgHlaska(kTxtKopirovat));
  bOK->SetCaption(plgHlaska(kTxtOK));
  tsInfo->SetCaption(u"1 - " + plgHlaska(kTxtZakladniInformace));
  tsLogo->SetCaption(u"2 - " + plgHlaska(kTxtLogo));
  tsTechPopis->SetCaption(u"3 - " + plgHlaska(kTxtTechnickyPopis));
  tsHistorieVerzi->SetCaption(u"4 - " + plgHlaska(kTxtHistorieVerzi));
  LV_Info->Column(0).SetCaption(plgHlaska(kTxtNazev));
  LV_Info->Column(1).SetCaption(plgHlaska(kTxtHodnota));
  MemoTechPopis->Font().SetName(u"Courier New");
  MemoHistorieVerzi->Font().SetName(u"Courier New");

  // The installation window knows which logo to show; a window of its own is made to ask it.
  const Owned<TfrmInstalace> instalace = Make<TfrmInstalace>(nullptr, plgDefinice(), PluginKonfig());
  // The picture is taken before the temporary installation window is freed at the end of this
  // method.
  ImageLogoAbout->Picture().Assign(instalace->ImageLogo->Picture());
  // The design sizes are scaled so that they match the logo's actual pixel size: on an unscaled
  // 704-pixel page a 105-pixel logo gets left 299.
  ImageLogoAbout->SetLeft((ScaleValue(kSirkaStranky) - ImageLogoAbout->Width()) / 2);
  ImageLogoAbout->SetTop((ScaleValue(kVyskaStranky) - ImageLogoAbout->Height()) / 2);
}

TModalResult TfrmAbout::ShowModalEx(const Ostrel& ostrel) {
  // The window always opens on the list, whatever page was active when it last closed.
  PageControlMain->SetActivePage(tsInfo);
  SetCaption(Format(u"%s [%s]", {plgHlaska(kTxtOPluginu), PluginKonfig().PluginVerejneJmeno()}));
  NaplnSeznam(ostrel);
  const String popis = PluginKonfig().PluginTechnickyPopis();
  MemoTechPopis->SetText(popis);
  // Pages 3 and 4 lose their tabs when their text is empty; A_Zalozka_X_Execute then refuses to
  // activate them.
  tsTechPopis->SetTabVisible(!popis.empty());
  const String historie = PluginKonfig().PluginHistorieVerzi();
  MemoHistorieVerzi->SetText(historie);
  tsHistorieVerzi->SetTabVisible(!historie.empty());
  return ShowModal();
}

void TfrmAbout::PridejRadek(const String& popis, const String& hodnota, int32_t znacka) {
  TListItem& radek = LV_Info->AddItem();
  radek.SetCaption(popis);
  radek.SubItems().Add(hodnota);
  radek.SetData(znacka);
}

void TfrmAbout::NaplnSeznam(const Ostrel& ostrel) {
  const TPluginKonfig& k = PluginKonfig();
  const auto ostrelPod = [&](uint64_t verze) {
    // Picks the row marker for a minimum version: red when the host reports an older version.
    return static_cast<uint64_t>(ostrel.GetHostVersion()) < verze ? kRadekProblem : kRadekBezny;
  };
  const String minVerzeOstrelu = Format(plgHlaska(kTxtMinVerze), {u"Ostrel"});
  // Clearing first keeps repeated calls to ShowModalEx from duplicating the rows.
  LV_Info->ClearItems();
  PridejRadek(u"PLUGIN", {}, kRadekNadpis);
  PridejRadek(plgHlaska(kTxtNazev), k.PluginVerejneJmeno(), kRadekBezny);
  PridejRadek(plgHlaska(kTxtVerze), plgVerzePluginuText(5) + u" (beta)", kRadekBezny);
  PridejRadek(minVerzeOstrelu, plgVerzeText(4, k.PluginMinimalniPozadovanaVerzeOstrelu()),
              ostrelPod(k.PluginMinimalniPozadovanaVerzeOstrelu()));
  const int32_t minSQL = k.PluginMinimalniPozadovanaVerzeSQLServeru();
  PridejRadek(plgHlaska(kTxtMinVerzeSQL), plgVerzeSQLServeruText(minSQL),
              ostrel.GetSqlServerVersion() < minSQL ? kRadekProblem : kRadekBezny);
  const TplgPluginInfo info = plgCtiPluginInfo(ostrel);
  const bool instalovano = info.Verze != u"000000000000";
  PridejRadek(plgHlaska(kTxtInstalovanaVerze), plgInstalovanaVerzeText(info.Verze, info.ZmenyOK),
              instalovano && !info.ZmenyOK ? kRadekProblem : kRadekBezny);
  // Empty plain rows separate the sections; when copied, each one becomes a line holding only a
  // tab.
  PridejRadek({}, {}, kRadekBezny);
  PridejRadek(AnsiUpperCase(plgHlaska(kTxtVyrobce)), {}, kRadekNadpis);
  PridejRadek(plgHlaska(kTxtVyrobce), k.PluginCopyrightVyrobce(), kRadekBezny);
  PridejRadek(plgHlaska(kTxtIdentifikaceVyrobce), k.PartnerIdentification(), kRadekBezny);
  PridejRadek({}, {}, kRadekBezny);
  PridejRadek(u"PLUGIN (SYS)", {}, kRadekNadpis);
  PridejRadek(u"ClassID", TextGUID(k.PluginClass_ID()), kRadekBezny);
  PridejRadek(u"SysName", k.PluginSystemoveJmeno(), kRadekBezny);
  PridejRadek(u"ClassName", k.PluginClassName(), kRadekBezny);
  PridejRadek(plgHlaska(kTxtIdentifikator),
              k.PluginIdentifikator().empty() ? plgHlaska(kTxtNepouzito) : k.PluginIdentifikator(), kRadekBezny);
  // Only this row is marked as a path, so it is the only row a double-click reacts to.
  PridejRadek(plgHlaska(kTxtUmisteni), plgCestaModulu(), kRadekCesta);
  PridejRadek({}, {}, kRadekBezny);
  PridejRadek(plgHlaska(kTxtJadro), {}, kRadekNadpis);
  PridejRadek(plgHlaska(kTxtVerze),
              plgVerzeText(5, kVerzeFrameworku) + u" / IOxPlugin3 / " + plgSQLCislo(u"%.1f", plgVerzeRozhrani),
              kRadekBezny);
  PridejRadek(minVerzeOstrelu, plgVerzeText(4, plgNejnizsiOstrel2), ostrelPod(plgNejnizsiOstrel2));
  PridejRadek(plgHlaska(kTxtTichaInstalace), plgHlaska(kTxtAno), kRadekBezny);
}

void TfrmAbout::PaintBoxInfoPaint() { plgNakresliIkonu(PaintBoxInfo->Canvas(), 0, 1, plgIkony().iiInfo); }

void TfrmAbout::A_Zalozka_X_Execute(TObject* sender) {
  const auto* akce = dynamic_cast<const TAction*>(sender);
  // The Tag is checked against the page count before indexing the pages, so that an action with no
  // matching page does nothing.
  if (!akce || akce->Tag() < 1 || akce->Tag() > PageControlMain->PageCount()) return;
  TTabSheet* stranka = PageControlMain->Pages(static_cast<int32_t>(akce->Tag()) - 1);
  // A hidden page is not activated; the current page stays.
  if (stranka->TabVisible()) PageControlMain->SetActivePage(stranka);
}

void TfrmAbout::LV_InfoCustomDrawItem(TListItem* item, bool&) {
  if (!item) return;
  TFont& pismo = LV_Info->Canvas().Font();
  // Path rows and plain rows are drawn with the unchanged font.
  switch (Znacka(*item)) {
    case kRadekNadpis: pismo.SetBold(true); break;
    case kRadekProblem: pismo.SetColor(clRed); break;
    default: break;
  }
}

void TfrmAbout::LV_InfoDblClick() {
  const TListItem* radek = LV_Info->Selected();
  if (!radek || Znacka(*radek) != kRadekCesta || radek->SubItems().Count() == 0) return;
  const String adresar = Adresar(radek->SubItems()[0]);
  // The result of opening the folder through the shell is passed to OleCheck.
  if (!adresar.empty()) OleCheck(SysShellOpen(adresar.c_str()));
}

void TfrmAbout::FormKeyDown(uint16_t& key, TShiftState shift) {
  // Reacts only on the list's page and only to Ctrl without Alt or Shift.
  if (PageControlMain->ActivePage() != tsInfo || !shift.ctrl || shift.alt || shift.shift) return;
  if (key != u'C' && key != VK_INSERT) return;
  bCopyClick();
  // Clearing the key keeps the focused control from handling the same keystroke as well.
  key = 0;
}

void TfrmAbout::bCopyClick() {
  String text;
  for (int i = 0; i < LV_Info->ItemCount(); ++i) {
    const TListItem& radek = LV_Info->Item(i);
    // Rows are joined by CR LF, with none after the last row.
    if (i > 0) text += u"\r\n";
    text += radek.Caption() + u"\t" + (radek.SubItems().Count() > 0 ? radek.SubItems()[0] : String());
  }
  Clipboard().SetAsText(text);
}

void plgOtevriOProgramu(const Ostrel& ostrel) {
  // The window has no owner; Owned frees it once the modal loop returns.
  const Owned<TfrmAbout> okno = Make<TfrmAbout>(nullptr);
  okno->ShowModalEx(ostrel);
}
