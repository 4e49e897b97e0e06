// Installation and upgrade of the plug-in: the installation window, its step table and the run.
#include "installer/plgInstalace.h"

#include <algorithm>

#include "core/PomFunk.h"
#include "core/plgHlasky.h"
#include "core/plgKonfig.h"
#include "core/plgMain.h"
#include "core/plgObjekt.h"
#include "definitions/plgDefinice.h"
#include "definitions/plgKontrolaDefinic.h"
#include "definitions/plgType.h"
#include "installer/plgAlter.h"
#include "installer/plgAutoImp.h"
#include "installer/plgDDL.h"
#include "installer/plgLogo.h"
#include "installer/plgTx.h"
#include "installer/plgVerze.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

// Framework texts of the window and its run.
constexpr TplgTxt kTxtStorno = 2;
constexpr TplgTxt kTxtKontrolaPluginu = 18;
constexpr TplgTxt kTxtSpustit = 19;
constexpr TplgTxt kTxtHotovo = 34;
constexpr TplgTxt kTxtAplikaceBudeUkoncena = 35;
constexpr TplgTxt kTxtZmenaDetekovana = 36;
constexpr TplgTxt kTxtTabulkyChybi = 37;
constexpr TplgTxt kTxtImport = 30;
constexpr TplgTxt kTxtInstalace = 96;
constexpr TplgTxt kTxtVlastniInstalace = 138;
constexpr TplgTxt kTxtHotovoMale = 139;

constexpr TColor kBarvaPruhu = 2851573;  // RGB 245, 130, 43
// Margin in pixels around the content: labels and the gauge take the client width minus this
// margin on both sides, so 401 - 2 * 16 = 369 at the base width.
constexpr int32_t kOkraj = 16;

// Sent only after a successful silent run, and only when the configuration asks for a restart. The
// IF makes a second execution in the same session harmless, because the temporary table is created
// only when it does not exist yet.
constexpr StringView kRestartPlease =
    u"IF OBJECT_ID(N'tempdb..#RestartPlease', N'U')IS NULL CREATE TABLE #RestartPlease(ID INT NOT NULL)";

// The label is owned by the form and placed on rodic at the left margin with a fixed height. The
// top given here is the layout without a logo; NastavOkno later moves it down by the logo's
// height.
TLabel& NovyLabel(TfrmInstalace& form, TWinControl& rodic, StringView jmeno, int32_t top, bool tucne) {
  TLabel& label = New<TLabel>(form);
  label.SetName(String(jmeno));
  label.SetParent(&rodic);
  label.SetAutoSize(false);
  label.SetBounds(kOkraj, top, 401 - 2 * kOkraj, 18);
  label.Font().SetHeight(-13);
  if (tucne) label.Font().SetStyle({TFontStyle::fsBold});
  label.Font().SetName(plgNahradniFont(label.Font().Name()));
  return label;
}

// Buttons start at a fixed top of 214 and a provisional left. NastavOkno moves them down by the
// logo's height and centres them as a pair.
TButton& NovyButton(TfrmInstalace& form, TWinControl& rodic, StringView jmeno, int32_t left) {
  TButton& button = New<TButton>(form);
  button.SetName(String(jmeno));
  button.SetParent(&rodic);
  button.SetBounds(left, 214, 90, 25);
  button.Font().SetName(plgNahradniFont(button.Font().Name()));
  return button;
}

// The comparison ignores letter case, so the first spelling met wins. The list keeps first-seen
// order, which keeps the current database at its head.
void PridejDatabazi(std::vector<String>& databaze, StringView jmeno) {
  const bool uz = std::any_of(databaze.begin(), databaze.end(), [&](const String& d) { return SameText(d, jmeno); });
  if (!uz) databaze.emplace_back(jmeno);
}

}  // namespace

TfrmInstalace::TfrmInstalace(TComponent* owner, TplgDefinice& definice, const TPluginKonfigBase& konfigurace)
    : TForm(owner), FDefinice(definice), FKonfigurace(konfigurace) {
  SetName(u"frmInstalace");
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetClientWidth(401);
  SetClientHeight(257);

  PanelBily = &New<TPanel>(*this);
  PanelBily->SetName(u"PanelBily");
  PanelBily->SetParent(this);
  PanelBily->SetAlign(TAlign::alClient);
  PanelBily->SetBounds(0, 0, 401, 257);
  PanelBily->SetColor(clWhite);
  PanelBily->SetBevelOuter(TBevelCut::bvRaised);
  PanelBily->SetBevelInner(TBevelCut::bvLowered);
  PanelBily->SetBevelWidth(2);

  ImageLogo = &New<TImage>(*this);
  ImageLogo->SetName(u"ImageLogo");
  ImageLogo->SetParent(PanelBily);
  ImageLogo->SetAutoSize(true);
  ImageLogo->SetTop(kOkraj);
  // The maker's logo is the default. NastavOkno replaces it when the configuration supplies a logo
  // of its own.
  ImageLogo->Picture().Assign(plgLogoVyrobce());

  LabelPrihlaseni = &NovyLabel(*this, *PanelBily, u"LabelPrihlaseni", 100, true);
  LabelCoTestuji = &NovyLabel(*this, *PanelBily, u"LabelCoTestuji", 130, false);

  PanelProcPruh = &New<TPanel>(*this);
  PanelProcPruh->SetName(u"PanelProcPruh");
  PanelProcPruh->SetParent(PanelBily);
  PanelProcPruh->SetBounds(kOkraj, 165, 401 - 2 * kOkraj, 24);
  ProcPruh = &New<TProgressBar>(*this);
  ProcPruh->SetName(u"ProcPruh");
  ProcPruh->SetParent(PanelProcPruh);
  ProcPruh->SetAlign(TAlign::alClient);
  ProcPruh->SetBounds(0, 0, PanelProcPruh->Width(), 24);

  bOK = &NovyButton(*this, *PanelBily, u"bOK", 100);
  bOK->SetDefault(true);
  // OK runs the installation. Storno only ends the modal loop through its modal result.
  bOK->OnClick = [this](TObject*) { bOKClick(); };
  bStorno = &NovyButton(*this, *PanelBily, u"bStorno", 210);
  bStorno->SetCancel(true);
  bStorno->SetModalResult(mrCancel);

  // FPracuji is true for the whole of Beh, so no close request can end the modal loop in the
  // middle of a run.
  OnCloseQuery = [this](TObject*, bool& canClose) { canClose = !FPracuji; };
  // Only the first activation counts. In silent mode the run starts from a posted message, so it
  // begins after activation has finished, and a later reactivation does not start it again.
  OnActivate = [this](TObject*) {
    if (FByloOnActivate) return;
    FByloOnActivate = true;
    if (plgAutomatickyRezim()) PostMessage(plgZpravaAutomaticky);
  };
  // Going through bOK->Click makes a silent run take exactly the path of a user's click.
  SetMessageHandler(plgZpravaAutomaticky, [this](TMessage&) { bOK->Click(); });
  NastavOkno();
}

void TfrmInstalace::NastavOkno() {
  bOK->SetCaption(plgHlaska(kTxtSpustit));
  bStorno->SetCaption(plgHlaska(kTxtStorno));
  LabelCoTestuji->SetCaption(String());
  ProcPruh->SetMin(0);
  // For one database the gauge length is 13: twelve steps plus the import. Beh enlarges it when
  // more databases take part.
  ProcPruh->SetMax(13);
  ProcPruh->SetPosition(0);
  ProcPruh->SetBarColor(kBarvaPruhu);
  LabelPrihlaseni->SetCaption(
      Format(plgHlaska(kTxtKontrolaPluginu), {FKonfigurace.PluginVerejneJmeno(), plgVerzePluginuText(5)}));
  if (const TPicture* logo = FKonfigurace.PluginLogo()) {
    ImageLogo->Picture().Assign(*logo);
    // A custom bar colour applies only together with a custom logo, and white counts as no colour.
    if (FKonfigurace.PluginProgressBarColor() != clWhite) ProcPruh->SetBarColor(FKonfigurace.PluginProgressBarColor());
  }
  // Wide enough for the logo and the gauge; the title takes the gauge's width, the logo sits in
  // the middle above it and everything below moves down by its height.
  const int32_t sirka = std::max(ClientWidth(), ImageLogo->Width() + 2 * kOkraj);
  SetClientWidth(sirka);
  PanelProcPruh->SetWidth(sirka - 2 * kOkraj);
  ProcPruh->SetWidth(PanelProcPruh->Width());
  LabelPrihlaseni->SetWidth(PanelProcPruh->Width());
  LabelCoTestuji->SetWidth(PanelProcPruh->Width());
  // Example with a logo 300 pixels wide: sirka stays 401 and the logo's left is (401 - 300) / 2 =
  // 50.
  ImageLogo->SetLeft((sirka - ImageLogo->Width()) / 2);
  const int32_t logo = ImageLogo->Height();
  // Each call shifts these controls down again, so this layout must run only once, which the
  // constructor does.
  for (TControl* c : {static_cast<TControl*>(LabelPrihlaseni), static_cast<TControl*>(LabelCoTestuji),
                      static_cast<TControl*>(PanelProcPruh), static_cast<TControl*>(bOK), static_cast<TControl*>(bStorno)})
    c->SetTop(c->Top() + logo);
  SetClientHeight(ClientHeight() + logo);
  PanelBily->SetBounds(0, 0, ClientWidth(), ClientHeight());
  // The buttons sit 16 pixels apart around the centre. At width 401, OK's left is 200 - 90 - 8 =
  // 102 and Storno's is 208.
  bOK->SetLeft(sirka / 2 - bOK->Width() - 8);
  bStorno->SetLeft(sirka / 2 + 8);
  plgVycentrujFormular(*this);
  // Minimum and maximum are both pinned to the final size, so the window keeps exactly this size.
  Constraints().SetMinWidth(Width());
  Constraints().SetMaxWidth(Width());
  Constraints().SetMinHeight(Height());
  Constraints().SetMaxHeight(Height());
}

void TfrmInstalace::PridejKrok(TplgTxt nazev, std::function<bool()> akce) {
  // kMaxKroku is 12 and PostavKroky adds exactly twelve steps, which the gauge arithmetic in Beh
  // relies on.
  if (FKroky.size() >= kMaxKroku) throw Exception(u"Chybny pocet kroku !!");
  FKroky.push_back({plgHlaska(nazev), std::move(akce)});
}

void TfrmInstalace::PostavKroky() {
  // Clearing first lets every ShowModalEx rebuild the table. Steps are numbered from 1 in
  // insertion order, which makes steps 3 to 9 the first block and 11 to 12 the second.
  FKroky.clear();
  PridejKrok(20, [this] {
    // Each step of this kind builds its own alteration window over the session, and the window
    // lives only for that step.
    TplgOknoAlterace okno(FOstrel);
    return ProvedZmenoveSkripty(FOstrel, FAktVerze, okno, FDefinice);
  });
  PridejKrok(111, [this] {
    TplgOknoAlterace okno(FOstrel);
    // FDPSN_ExtAttrs is handed both to this step and to step 10 (RegistrujPrehledy). bOKClick
    // empties it after every run.
    return RegistrujExterniAtributy(FOstrel, FDPSN_ExtAttrs, okno, FDefinice);
  });
  // A start bound is taken before the block's first step is added, hence size + 1. An end bound is
  // taken after its last step, hence plain size.
  FKrokStartTx1 = static_cast<int>(FKroky.size()) + 1;
  PridejKrok(21, [this] { return ChybejiciTabulky(); });
  PridejKrok(22, [this] {
    // FLokT is set only while SpustBlok runs a block. Steps that use it must therefore stay
    // between the Tx1 or Tx2 bounds.
    FLokT->ZkontrolujSloupce();
    return true;
  });
  PridejKrok(23, [this] {
    FLokT->ZkontrolujKlice();
    return true;
  });
  PridejKrok(24, [this] {
    FLokT->ZkontrolujDefaultyAChecky();
    return true;
  });
  PridejKrok(25, [this] {
    FLokT->ZkontrolujCiziKlice();
    return true;
  });
  PridejKrok(27, [this] {
    FLokT->ZkontrolujTriggery();
    return true;
  });
  PridejKrok(28, [this] {
    FLokT->ZkontrolujIndexy();
    return true;
  });
  FKrokKonecTx1 = static_cast<int>(FKroky.size());
  PridejKrok(29, [this] {
    TplgOknoAlterace okno(FOstrel);
    return RegistrujPrehledy(FOstrel, FDPSN_ExtAttrs, okno, FDefinice);
  });
  FKrokStartTx2 = static_cast<int>(FKroky.size()) + 1;
  PridejKrok(26, [this] {
    FLokT->ZkontrolujProcedury();
    return true;
  });
  PridejKrok(133, [this] {
    FLokT->ZkontrolujFunkce();
    return true;
  });
  FKrokKonecTx2 = static_cast<int>(FKroky.size());
}

void TfrmInstalace::ShowModalEx(const Ostrel& ostrel) {
  FOstrel = ostrel;
  // The legislation is read before the step table is built and the run starts. With no row in
  // TabHGlob, the earlier setting stays.
  const OxQuery legislativa = FOstrel.OpenSql(u"SELECT Legislativa FROM TabHGlob");
  if (!legislativa.Eof()) plgNastavLegislativu(legislativa.GetField(0).ToInt());
  PostavKroky();
  ShowModal();
  // std::exchange clears the stored failure, so a later ShowModalEx on the same window does not
  // raise it again.
  if (FChyba) std::rethrow_exception(std::exchange(FChyba, nullptr));
}

void TfrmInstalace::bOKClick() {
  TplgKontrolaGUIDAkci guidy;
  const TplgKontrolaAkciBehu kontrolaAkci(guidy);
  bOK->SetEnabled(false);
  bStorno->SetEnabled(false);
  FPracuji = true;
  try {
    Beh();
  } catch (...) {
    // The caller (the run) reports it once the window has closed.
    FChyba = std::current_exception();
  }
  FPracuji = false;
  FDPSN_ExtAttrs.clear();
  // Beh sets mrOk only after full success. An early return leaves mrNone, which becomes mrCancel,
  // and an exception gives mrAbort. Either way the modal loop ends.
  if (FChyba || ModalResult() == mrNone) SetModalResult(FChyba ? mrAbort : mrCancel);
}

void TfrmInstalace::Ukaz(const String& text) {
  LabelCoTestuji->SetCaption(text);
  LabelCoTestuji->Repaint();
  // ProcessMessages repaints the label and the gauge during long synchronous work.
  Application().ProcessMessages();
}

void TfrmInstalace::PrepniNa(const String& databaze) {
  // With a single database no USE is ever sent, so the session stays where it was.
  if (FPrepinat) FOstrel.ExecSql(SkriptUse(databaze));
}

void TfrmInstalace::SeberDatabaze() {
  FDatabaze.clear();
  FDatabaze.push_back(FAktDB);
  // An empty Databaze in a definition means the current database.
  const auto databaze = [this](const String& d) -> StringView { return d.empty() ? StringView(FAktDB) : d; };
  for (int i = FDefinice.PrvniTabulka(); i <= FDefinice.PosledniTabulka(); ++i)
    if (const TplgTabulkaDef* t = FDefinice.Tabulka(i); t && DefinicePlati(t->Legislativa))
      PridejDatabazi(FDatabaze, databaze(t->Databaze));
  // Procedures and functions are numbered from 1, and the loop stops at the first index without a
  // definition.
  for (int i = 1; const TplgUlozenaProcedura* p = FDefinice.Procedura(i); ++i)
    if (DefinicePlati(p->Legislativa)) PridejDatabazi(FDatabaze, databaze(p->Databaze));
  for (int i = 1; const TplgUzivatelskaFunkce* f = FDefinice.Funkce(i); ++i)
    if (DefinicePlati(f->Legislativa)) PridejDatabazi(FDatabaze, databaze(f->Databaze));
  // Switching is needed only when some applicable definition names a database other than the
  // current one.
  FPrepinat = FDatabaze.size() > 1;
}

void TfrmInstalace::Beh() {
  DoplnOmezeni(FDefinice);
  FAktVerze = plgCtiPluginInfo(FOstrel).Verze;
  // The version record is written before any step, using the version read back from the database
  // rather than the plug-in's own version.
  FOstrel.ExecSql(SkriptVerze(FAktVerze, false));
  FAktDB = plgAktualniDatabaze(FOstrel);
  SeberDatabaze();
  // This is the number of steps each extra database adds. With blocks 3..9 and 11..12 it is 9 + 12
  // - 3 - 11 + 2 = 9, so three databases give a gauge length of 2 * 9 + 13 = 31.
  const int naDatabazi = FKrokKonecTx1 + FKrokKonecTx2 - FKrokStartTx1 - FKrokStartTx2 + 2;
  ProcPruh->SetMax(static_cast<int32_t>(FDatabaze.size() - 1) * naDatabazi + 13);

  // Steps outside the blocks run once each. The loops stop at the first failure, which SpustKrok
  // has already journaled.
  for (int krok = 1; krok < FKrokStartTx1; ++krok)
    if (!SpustKrok(krok)) return;
  if (!SpustBlok(FKrokStartTx1, FKrokKonecTx1)) return;
  for (int krok = FKrokKonecTx1 + 1; krok < FKrokStartTx2; ++krok)
    if (!SpustKrok(krok)) return;
  if (!SpustBlok(FKrokStartTx2, FKrokKonecTx2)) return;

  Ukaz(plgHlaska(kTxtVlastniInstalace));
  // If the plug-in's own procedure answers false, the run ends without a journal entry and without
  // the final version record, and bOKClick then closes the window with mrCancel.
  if (!FKonfigurace.VlastniInstalacniProcedura(FOstrel)) return;
  Ukaz(plgHlaska(kTxtHotovo));
  // Only here is the record rewritten with the plug-in's own version and true, after every step
  // and the own procedure succeeded.
  FOstrel.ExecSql(SkriptVerze(plgVerzePluginuText(6), true));
  Vysledek(true);
  Ukaz(plgHlaska(kTxtImport));
  // This single increment is the last position of the gauge: the thirteenth for one database.
  NastavPoziciPrubehu(*ProcPruh, ProcPruh->Position() + 1);
  NabidniImport(this, FOstrel);
  Ukaz(Format(u"===  %s  ===", {plgHlaska(kTxtHotovoMale)}));

  SetModalResult(mrOk);
  if (plgAutomatickyRezim()) {
    if (FKonfigurace.PluginJeVyzadovanRestartOstrelu()) FOstrel.ExecSql(kRestartPlease);
  } else {
    FOstrel.ShowInfo(Format(plgHlaska(kTxtAplikaceBudeUkoncena), {u"Ostrel"}));
    // After an interactive success the host application ends once the user has seen the message.
    Application().Terminate();
  }
}

bool TfrmInstalace::SpustKrok(int krok) {
  // Steps are numbered from 1. at() throws for a number outside the table, and that exception ends
  // the run.
  const TplgKrokKontroly& k = FKroky.at(static_cast<size_t>(krok - 1));
  Ukaz(k.nazev);
  NastavPoziciPrubehu(*ProcPruh, ProcPruh->Position() + 1);
  // The step's name is sent to the session as an SQL comment before the step's work runs.
  FOstrel.ExecSql(Format(u"/* %s */", {k.nazev}));
  if (k.akce()) return true;
  Vysledek(false);
  return false;
}

bool TfrmInstalace::SpustBlok(int od, int po) {
  // One Tx per block collects the changes of all its steps across all databases. FLokT exposes it
  // to the step lambdas for the block's lifetime.
  Tx tx(FOstrel, plgDefiniceSchematu(FDefinice));
  tx.SetAktDB(FAktDB);
  tx.SetPrepinat(FPrepinat);
  FLokT = &tx;
  // The session goes back to the current database however the block ends.
  struct Navrat {
    TfrmInstalace& okno;
    // navrat is declared after tx, so it is destroyed first. As a result, FLokT is cleared before
    // the Tx it points at goes away.
    ~Navrat() {
      okno.FLokT = nullptr;
      okno.FTestDB = okno.FAktDB;
      if (!okno.FPrepinat) return;
      // An exception must not escape a destructor, so a failing USE is swallowed here.
      try {
        okno.FOstrel.ExecSql(SkriptUse(okno.FAktDB));
      } catch (const Exception&) {
        // Already leaving with the block's own failure, which is the one worth reporting.
      }
    }
  } navrat{*this};
  // Steps form the outer loop and databases the inner one: each check runs on every database
  // before the next check starts. FTestDB tells the step which database it is on.
  for (int krok = od; krok <= po; ++krok) {
    for (const String& databaze : FDatabaze) {
      FTestDB = databaze;
      PrepniNa(databaze);
      tx.SetTestDB(FTestDB);
      if (!SpustKrok(krok)) return false;
    }
  }
  // The collected plan is carried out only after every step of the block succeeded on every
  // database. A false answer from the alteration counts as a failed step.
  if (tx.Konec([this](const Tx& plan) { return plgProvedAlteraciTx(FOstrel, plan); })) return true;
  Vysledek(false);
  return false;
}

bool TfrmInstalace::ChybejiciTabulky() {
  // Tables are looked up for FTestDB, the database under test set by SpustBlok, against the
  // current database FAktDB.
  const TplgTabulkyDatabaze tabulky = plgTabulkyDatabaze(plgDefiniceSchematu(FDefinice), FAktDB, FTestDB);
  TplgChybejiciTabulky chybejici = plgChybejiciTabulky(FOstrel, tabulky);
  // When nothing is missing, the step succeeds without opening an alteration window.
  if (chybejici.Tabulky.empty()) return true;
  std::vector<TplgTabulkaAlterace> strom;
  // Each missing table becomes an entry with no sub-items in the alteration tree.
  for (const String& tabulka : chybejici.Tabulky) strom.push_back({tabulka, {}});
  const String titulek = Format(u"%s\r%s", {plgHlaska(kTxtZmenaDetekovana), plgHlaska(kTxtTabulkyChybi)});
  // If the alteration is refused or fails, the answer is false, and the run ends as a failed step.
  return plgProvedAlteraci(FOstrel, &strom, nullptr, chybejici.Skript, titulek);
}

void TfrmInstalace::Vysledek(bool ok) {
  // Switching back first puts the journal entry in the current database, not in whichever database
  // the failing step was testing.
  if (FPrepinat) FOstrel.ExecSql(SkriptUse(FAktDB));
  plgZapisDoZurnalu(FOstrel, 0, 77,
                    Format(u"%s %s - %s", {plgHlaska(kTxtInstalace), ok ? u"OK" : u"ERROR", plgVerzePluginuText(5)}));
}

// This overload uses the plug-in's global definitions and configuration.
void plgOtevriInstalaci(const Ostrel& ostrel) { plgOtevriInstalaci(ostrel, plgDefinice(), PluginKonfig()); }

void plgOtevriInstalaci(const Ostrel& ostrel, TplgDefinice& definice, const TPluginKonfigBase& konfigurace) {
  const Owned<TfrmInstalace> okno = Make<TfrmInstalace>(nullptr, definice, konfigurace);
  okno->ShowModalEx(ostrel);
}
