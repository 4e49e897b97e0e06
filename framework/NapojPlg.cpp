// NapojPlg: the registry of a form's code-list bindings, the base of every binding, the standard
// binding with its lookup, pick and series, the special members and the blocking check.
#include "framework/NapojPlg.h"

#include <algorithm>

#include "core/PomFunk.h"
#include "core/plgMain.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

// Rows a lookup asks for: one means a match, two that the text is ambiguous.
constexpr int kShodaNejvyse = 2;
// Rows a blocking list names before "...".
constexpr int kRadkuVSeznamu = 5;
// The caption of the variant item and button of the goods binding.
constexpr StringView kZmenaVarianty = u"Změna varianty";

// A null or empty variant reads as an empty string and any other value goes through ToString, so a
// null column or pick result clears a control instead of showing a placeholder text.
String Text(const Variant& hodnota) { return hodnota.IsNullOrEmpty() ? String() : hodnota.ToString(); }

// Text of blanks only counts as empty, so "   " is treated like "".
bool Prazdny(StringView text) { return Trim(text).empty(); }

// " AND " between the non-empty parts.
String SpojPodminky(const String& a, const String& b) {
  // Empty parts drop out, so ("A", "") gives "A" and ("A", "B") gives "A AND B". Neither part is
  // parenthesised here, so callers wrap parts that may contain OR, as PodminkaVazby does.
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + u" AND " + b;
}

// A text as the literal of a LIKE pattern that matches it literally: the wildcards %, _ and [
// are bracketed.
String BezZastupnychZnaku(StringView text) {
  // Brackets make each wildcard a one-character set, so "10_%" becomes "10[_][%]". A literal [ is
  // bracketed too, so it cannot open a set.
  String vysledek;
  for (const char16_t c : text) {
    if (c == u'%' || c == u'_' || c == u'[') {
      vysledek += u'[';
      vysledek += c;
      vysledek += u']';
    } else {
      vysledek += c;
    }
  }
  return vysledek;
}

// The lookup of a typed text: the rows whose column equals the normalised text, else those whose
// column begins with the text as typed (for goods numbers and operations padded with zeros, also
// with the zeros the padding would add). At most two keys.
String SQLShody(StringView klic, StringView tabulka, StringView sloupec, StringView text, StringView napsany,
                TZarovnani zarovnani, StringView podminka) {
  // The prefix branch uses the text as typed, trimmed and with wildcards escaped. The exact branch
  // compares with the normalised text instead.
  const String napsanyBezMezer = Trim(napsany);
  const String vzor = BezZastupnychZnaku(napsanyBezMezer);
  String navic;
  int32_t delka = 0;
  // delka is the width the zero padding would reach. It is set only when the global setting for
  // that column kind selects it: goods numbers when the setting equals 2, operations when it
  // equals 1 (width 4).
  if (zarovnani == zrRegCis && HGlob().ZarovnaniRegCislaZbozi == 2) delka = HGlob().DelkaRegCislaZbozi;
  if (zarovnani == zrOperace && HGlob().ZarovnaniOperaceTechPos == 1) delka = 4;
  // Each missing zero adds one more pattern. With delka 6 and typed "12", k runs 1..4 and adds
  // "012%", "0012%", "00012%" and "000012%". Typed text already delka long or longer adds nothing.
  for (int k = 1; k <= delka - static_cast<int>(napsanyBezMezer.size()); ++k)
    navic += Format(u" OR LTRIM(%s) LIKE %s ", {sloupec, plgNStr(StringOfChar(u'0', k) + vzor + u"%")});
  // LTRIM lets stored values with leading blanks still match the typed prefix.
  const String predpona = Format(u" (LTRIM(%s) LIKE %s %s) ", {sloupec, plgNStr(vzor + u"%"), navic});
  const String shoda = plgNStr(text);
  // An exact match wins even when prefixes would match more rows. With rows "12" and "123", typing
  // "12" returns only the first row, so the count is one. TOP 2 is enough because Najdi only tells
  // one row from more than one.
  return Format(u"IF EXISTS(SELECT %s FROM %s WHERE %s=%s %s) ", {klic, tabulka, sloupec, shoda, podminka}) +
         u"\r\n" + Format(u"  SELECT TOP 2 %s FROM %s WHERE %s=%s %s ", {klic, tabulka, sloupec, shoda, podminka}) +
         u"\r\n" + u" ELSE " + u"\r\n" +
         Format(u"  SELECT TOP 2 %s FROM %s WHERE %s %s ", {klic, tabulka, predpona, podminka});
}

// The rows of a lookup: how many (at most two) and the first one's key.
struct Shoda {
  int pocet = 0;
  String klic;
};
// Reads at most two rows. pocet 0 means no match, 1 a unique match and 2 an ambiguous text. klic
// is the first column of the first row as text.
Shoda Najdi(const Ostrel& ostrel, const String& sql) {
  Shoda shoda;
  const OxQuery dotaz = ostrel.OpenSql(sql);
  // Stops after kShodaNejvyse rows, so a broad prefix never reads the whole result.
  for (; !dotaz.Eof() && shoda.pocet < kShodaNejvyse; dotaz.Next()) {
    if (shoda.pocet == 0) shoda.klic = Text(dotaz.GetField(0));
    ++shoda.pocet;
  }
  return shoda;
}

// A linear search; the lists hold only one binding's controls or the controls seen in one walk.
bool ObsahujeOvladac(const std::vector<TWinControl*>& ovladace, const TWinControl* c) {
  return std::find(ovladace.begin(), ovladace.end(), c) != ovladace.end();
}

// A flag column of the blocking queries: bit columns arrive as Booleans, the others as numbers.
bool Priznak(const Variant& hodnota) {
  // Null is false, a Boolean is taken as it is, and a number counts only when it is above zero.
  if (hodnota.IsNullOrEmpty()) return false;
  if (hodnota.Type() == VT_BOOL) return hodnota.ToBool();
  return hodnota.ToInt() > 0;
}

// ---- The tables the blocking check knows ----

struct TplgBlokovaniTabulky {
  // Matched against the caller's table name without regard to case.
  StringView tabulka;
  StringView dotaz;  // %0:s the condition, %1:d the period
  // The message for rows whose first flag column is set.
  StringView blokovano;
  // The message for rows whose second flag column is set. It is empty where the query returns a
  // constant 0 in that column, so it is never used there.
  StringView zakazano;
};

// Each query returns four columns: the row's text, a blocked flag, a forbidden flag and a warning
// text. KontrolaBlokovani always formats with both the condition and the period; queries without
// %1:d simply ignore the period.
constexpr TplgBlokovaniTabulky kBlokovaniTabulek[] = {
    {u"TabKmenZbozi",
     u"SELECT X.SkupZbo+N' '+X.RegCis+N' '+X.Nazev1, X.Blokovano, 0, X.Upozorneni FROM TabKmenZbozi X WHERE %s",
     u"Vybraná položka kmene zboží je blokovaná.", u""},
    {u"TabUmisteni", u"SELECT X.Kod+N' '+X.Nazev, X.Blokovano, 0, NULL FROM TabUmisteni X WHERE %s",
     u"Vybrané umístění je blokované.", u""},
    {u"TabZakazka",
     u"SELECT X.CisloZakazky+N' '+X.nazev, CASE WHEN X.Ukonceno=2 THEN 1 ELSE 0 END, CASE WHEN X.Ukonceno=1 THEN 1 "
     u"ELSE 0 END, X.Upozorneni FROM TabZakazka X WHERE %s",
     u"Vybraná zakázka je blokovaná.", u"Vybraná zakázka je uzavřená."},
    {u"TabCisOrg",
     u"SELECT convert(nvarchar(20),X.CisloOrg)+N' '+ISNULL(X.Firma,''), CASE WHEN X.Stav=1 THEN 1 ELSE 0 END, CASE "
     u"WHEN X.Stav=2 THEN 1 ELSE 0 END, X.Upozorneni FROM TabCisOrg X WHERE %s",
     u"Vybraná organizace je blokovaná.", u"Vybraná organizace je zakázána."},
    {u"TabStrom",
     u"SELECT X.Cislo+N' '+X.Nazev, convert(int,D.Blokovano), convert(int,D.Zakazano), NULL FROM TabStrom X INNER "
     u"JOIN TabStromDef D ON (D.IdStrom=X.ID AND D.IdObdobi=%1:d) WHERE %0:s",
     u"Vybrané středisko je blokované.", u"Vybrané středisko je zakázáno."},
    {u"TabDruhDokZbo",
     u"SELECT X.RadaDokladu+N' '+X.nazev, convert(int,D.Blokovano), 0, NULL FROM TabDruhDokZbo X INNER JOIN "
     u"TabDruhDokZboDef D ON (D.IdDruhDZ=X.ID AND D.IdObdobi=%1:d) WHERE %0:s",
     u"Vybraná dokladová řada je blokovaná.", u""},
    {u"TabCisOPN",
     u"SELECT RTRIM(X.Kod)+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabCisOPN X WHERE %0:s",
     u"Vybraný OPN je blokován.", u""},
    {u"TabCisStroju", u"SELECT X.Kod+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabCisStroju X WHERE %0:s",
     u"Vybraný stroj je blokován.", u""},
    {u"TabVyrPerZdroje",
     u"SELECT X.Kod+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabVyrPerZdroje X WHERE %0:s",
     u"Vybraný personální zdroj je \001blokován\001.", u""},
    {u"TabCKoop",
     u"SELECT RTRIM(X.rada)+N' '+X.kod+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabCKoop X WHERE %0:s",
     u"Vybraná kooperace je blokovaná.", u""},
    {u"TabCPraco",
     u"SELECT X.IDTabStrom+N' '+X.Pracoviste+N' '+ISNULL(X.nazev,'') , X.Blokovano, 0, NULL FROM TabCPraco X WHERE "
     u"%0:s",
     u"Vybrané pracoviště je blokované.", u""},
    {u"TabVyrProfese",
     u"SELECT X.Profese+N' '+ISNULL(X.nazev,'') , X.Blokovano, 0, NULL FROM TabVyrProfese X WHERE %0:s",
     u"Vybraná výrobní profese je blokovaná.", u""},
    {u"TabCZavad",
     u"SELECT RTRIM(X.Kod)+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabCZavad X WHERE %0:s",
     u"Vybraný typ závady je blokován.", u""},
    {u"TabCSmeny",
     u"SELECT RTRIM(X.Kod)+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabCSmeny X WHERE %0:s",
     u"Vybraná směna je blokovaná.", u""},
    {u"TabTarH",
     u"SELECT RTRIM(X.Tarif)+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabTarH X WHERE %0:s",
     u"Vybraný tarif je blokován.", u""},
    {u"TabZakazModif",
     u"SELECT RTRIM(X.Kod)+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabZakazModif X WHERE %0:s",
     u"Vybraná zakázková modifikace je blokovaná.", u""},
};

// One list of the blocking check: at most five row texts, then "...", and how many qualified.
struct SeznamRadku {
  // Texts of the rows that qualified, each ending with "\r".
  String text;
  int pocet = 0;
  // Every row is counted, but only the first five are written. The sixth appends "...\r" once and
  // later rows only raise the count, so seven rows give five lines, "..." and pocet 7.
  void Pridej(const String& radek) {
    ++pocet;
    if (pocet <= kRadkuVSeznamu) {
      text += radek;
    } else if (pocet == kRadkuVSeznamu + 1) {
      text += u"...\r";
    }
  }
  // The total is appended only when more than one row qualified. A single row shows its text
  // alone.
  String SPoctem() const {
    return pocet > 1 ? text + u"(Celkový počet záznamů: " + IntToStr(pocet) + u")\r" : text;
  }
};

}  // namespace

// ---- The blocking check -------------------------------------------------------------------------

TVysledekBlokovani KontrolaBlokovani(const Ostrel& ostrel, StringView tabulka, StringView podminka, bool ask,
                                     TWinControl* control, int32_t obdobi) {
  // An unknown table needs no check: kBlokovaniNic comes back without a query.
  const auto def = std::find_if(std::begin(kBlokovaniTabulek), std::end(kBlokovaniTabulek),
                                [&](const TplgBlokovaniTabulky& t) { return SameText(t.tabulka, tabulka); });
  if (def == std::end(kBlokovaniTabulek)) return kBlokovaniNic;
  SeznamRadku blokovane;
  SeznamRadku zakazane;
  String radek;
  String varovani;
  int radku = 0;
  // The caller's condition selects the rows; obdobi is used only by the tables whose flags are
  // kept per period.
  const OxQuery dotaz = ostrel.OpenSql(Format(def->dotaz, {podminka, obdobi}));
  for (; !dotaz.Eof(); dotaz.Next()) {
    ++radku;
    // radek keeps the last row's text. When no flag is set, it is the list shown with a warning.
    radek = Trim(Text(dotaz.GetField(0))) + u"\r";
    if (Priznak(dotaz.GetField(1))) blokovane.Pridej(radek);
    if (Priznak(dotaz.GetField(2))) zakazane.Pridej(radek);
    // Also overwritten on each row, so it holds the last row's warning.
    varovani = Trim(Text(dotaz.GetField(3)));
  }
  // With several rows, the single-row text and warning would belong only to the last row, so both
  // are dropped. The flag lists still name every qualifying row.
  if (radku > 1) {
    radek.clear();
    varovani.clear();
  }
  // The forbidden check runs after the blocked one. When both flags occur, the forbidden message
  // and list replace the blocked ones and the answer is kBlokovaniZakazano.
  TVysledekBlokovani odpoved = kBlokovaniNic;
  String zprava;
  String seznam = radek;
  if (blokovane.pocet > 0) {
    zprava = String(def->blokovano);
    seznam = blokovane.SPoctem();
    odpoved = kBlokovaniBlokovano;
  }
  if (zakazane.pocet > 0) {
    zprava = String(def->zakazano);
    seznam = zakazane.SPoctem();
    odpoved = kBlokovaniZakazano;
  }
  // The warning follows the flag message after a blank line, or stands alone when no flag is set.
  if (!varovani.empty()) zprava = zprava.empty() ? varovani : zprava + u"\r\r" + varovani;
  // No flag and no warning: nothing is shown and kBlokovaniNic is returned.
  if (zprava.empty()) return odpoved;
  // The dialog text is a heading, a blank line, the row list, a blank line and then the message.
  const String text = u"\001\003Upozornění\003\001\r\r" + seznam + u"\r" + zprava;
  // Only blocked rows with ask set get a yes/no question, and answering no turns the result into
  // kBlokovaniZakazano. Forbidden rows, a warning alone, or ask unset get an information message
  // instead, and the answer keeps its value.
  if (odpoved == kBlokovaniBlokovano && ask) {
    if (!ostrel.AskYesNo(text + u"\r\r" + u"Přesto vybrat ?")) odpoved = kBlokovaniZakazano;
  } else {
    ostrel.ShowInfo(text);
  }
  // Focus goes back to the control only on refusal, so the user stays on the value that was
  // rejected.
  if (odpoved == kBlokovaniZakazano && control && control->CanFocus()) control->SetFocus();
  return odpoved;
}

// ---- TObjNapoj ----------------------------------------------------------------------------------

TObjNapoj::TObjNapoj(const Ostrel& aOstrel, TCustomForm* aForm) : FOstrel(aOstrel), form(aForm) {}

// The link is removed only while the holder still points at this binding, since a later binding
// may have claimed the same holder through SetFieldID.
TObjNapoj::~TObjNapoj() {
  // The form's holder outlives the binding: it must not call back into it.
  if (fieldID && fieldID->ObjectNapojTab == this) fieldID->ObjectNapojTab = nullptr;
}

// Reads the bound column into the holder through updateData. A binding without a holder does
// nothing.
void TObjNapoj::update(bool WithProcZmena) {
  if (fieldID) fieldID->updateData(WithProcZmena);
}

// The base accepts any state; bindings with combos check for typed text that never became a key.
bool TObjNapoj::dataOK() { return true; }

// When the control cannot take focus, for example because it is hidden, the typed text cannot be
// corrected. The key is then cleared with a refill instead, unless the binding is read-only.
void TObjNapoj::VratFokus(TWinControl* control) {
  if (control && control->CanFocus()) {
    control->SetFocus();
  } else if (!IsRO() && fieldID) {
    fieldID->clear(false);
  }
}

// 2 while the key holds a value and 1 otherwise. It is passed as the last argument of
// SelectFromBrowseEx.
int32_t TObjNapoj::RezimVyberu() { return fieldID && !fieldID->isNull() ? 2 : 1; }

// The base answers 0 for every index; TObjectPrPostup returns its order id and alternative.
Variant TObjNapoj::getData(int32_t /*index*/) { return Variant(0); }

// The condition is stored trimmed and in parentheses, so "  A OR B " becomes "(A OR B)" and stays
// intact when joined with AND. A blank condition is stored as empty.
void TObjNapoj::SetWhereSys(const String& whereSys) {
  const String trimmed = Trim(whereSys);
  FwhereSys = trimmed.empty() ? String() : u"(" + trimmed + u")";
}

// A callback, when set, replaces the stored condition and is asked on each read, so the condition
// can follow the form's current state.
String TObjNapoj::WhereSys() const { return GetWhereSys ? GetWhereSys() : FwhereSys; }

String TObjNapoj::TitulekPrenos() const { return GetTitulekPrenos ? GetTitulekPrenos() : FtitulekPrenos; }

// An owned holder takes precedence over the borrowed pointer, and assigning releases the
// previously owned one. The holder is then linked back to this binding, so its updateField refills
// these controls through napln.
void TObjNapoj::SetFieldID(TLocalField* field, std::unique_ptr<TLocalField> owned) {
  ownedField_ = std::move(owned);
  fieldID = ownedField_ ? ownedField_.get() : field;
  if (fieldID) fieldID->ObjectNapojTab = this;
}

// whereSys passes through SetWhereSys, so it is trimmed and parenthesised. The callbacks copied
// with it override the stored texts when read.
void TObjNapoj::NastavNapojeni(const TplgNapojeni& p) {
  browse = p.browse;
  SetWhereSys(p.whereSys);
  FtitulekPrenos = p.titulekPrenos;
  GetWhereSys = p.GetWhereSys;
  GetTitulekPrenos = p.GetTitulekPrenos;
  DoplnujiciUQWhereSys = p.DoplnujiciUQWhereSys;
}

// Each non-empty part is wrapped and the two are joined with AND. A supplement "A" and a condition
// "B" give "(A) AND (B)".
String TObjNapoj::PodminkaVazby() const {
  const String doplnujici = DoplnujiciUQWhereSys ? Trim(DoplnujiciUQWhereSys()) : String();
  const String podminka = Trim(WhereSys());
  return SpojPodminky(doplnujici.empty() ? String() : u"(" + doplnujici + u")",
                      podminka.empty() ? String() : u"(" + podminka + u")");
}

// Returns a suffix that starts with " AND " so it can be appended to a WHERE. With plna the whole
// binding condition is used; otherwise only the supplement is. napln passes plna only when
// filtering an editable binding, so a read-only one still shows a value the system condition would
// exclude.
String TObjNapoj::CastPodminky(bool plna) const {
  if (plna) {
    const String podminka = PodminkaVazby();
    return podminka.empty() ? String() : u" AND " + podminka;
  }
  const String doplnujici = DoplnujiciUQWhereSys ? Trim(DoplnujiciUQWhereSys()) : String();
  return doplnujici.empty() ? String() : u" AND (" + doplnujici + u")";
}

// A null control gives a null adapter with no handlers, so a binding may be created with fewer
// controls.
std::unique_ptr<TComboContrN> TObjNapoj::PripojCombo(TControl* control, std::function<void()> vyber,
                                                     std::function<void()> zmena, std::function<void()> opusteni) {
  auto combo = TComboContrN::Create(this, control);
  if (!combo) return combo;
  combo->SetOnButtonClick([vyber = std::move(vyber)](TObject*) { vyber(); });
  combo->SetOnChange([zmena = std::move(zmena)](TObject*) { zmena(); });
  combo->SetOnExit([opusteni = std::move(opusteni)](TObject*) { opusteni(); });
  // A line-feed character is dropped, so it never reaches the combo's text.
  combo->SetOnKeyPress([](TObject*, char16_t& key) {
    if (key == u'\n') key = 0;
  });
  return combo;
}

// While an exit handler runs, the control about to get focus shows where the user is heading. The
// active control is the fallback when the form reports none.
TWinControl* TObjNapoj::CilFokusu() const {
  if (!form) return nullptr;
  return form->FocusingControl() ? form->FocusingControl() : form->ActiveControl();
}

// A failed lookup opens no pick list when any of these hold: the form is closing with cancel or
// abort, the key is read-only, or focus is moving to a Cancel button.
bool TObjNapoj::UzivatelOdchazi() const {
  if (form && (form->ModalResult() == mrCancel || form->ModalResult() == mrAbort)) return true;
  if (fieldID && fieldID->isRO()) return true;
  const auto* tlacitko = dynamic_cast<const TButton*>(CilFokusu());
  return tlacitko && tlacitko->Cancel();
}

// Walks the tab order from od and skips the binding's own controls and the edit named
// kEditProFocusPredButtonOK. It returns null when it comes back to od or revisits a control, so it
// cannot loop forever.
TWinControl* TObjNapoj::DalsiOvladac(TWinControl* od, const std::vector<TWinControl*>& vlastni) const {
  if (!form) return nullptr;
  std::vector<TWinControl*> videne;
  for (TWinControl* c = form->FindNextControl(od, true, true); c && c != od; c = form->FindNextControl(c, true, true)) {
    if (ObsahujeOvladac(videne, c)) return nullptr;  // round the whole tab order
    videne.push_back(c);
    // Controls skipped here are still recorded in videne, so the revisit guard also covers them.
    if (SameText(c->Name(), kEditProFocusPredButtonOK) || ObsahujeOvladac(vlastni, c)) continue;
    return c;
  }
  return nullptr;
}

// Focus moves only while it is heading to one of the binding's own controls. A user who has
// already clicked elsewhere is not pulled back.
void TObjNapoj::PosunZa(const std::vector<TWinControl*>& vlastni) {
  TWinControl* cil = CilFokusu();
  if (!cil || !ObsahujeOvladac(vlastni, cil)) return;
  if (TWinControl* dalsi = DalsiOvladac(cil, vlastni)) dalsi->SetFocus();
}

// After a unique lookup on exit, focus normally heads to the next control in tab order.
// nextControl runs only in that case, so it then also skips the binding's other controls; a click
// elsewhere leaves focus where the user put it.
void TObjNapoj::PosunPoShode(TWinControl* combo) {
  if (!combo) return;
  TWinControl* dalsi = DalsiOvladac(combo, {combo});
  if (dalsi && CilFokusu() == dalsi) nextControl();
}

// Text keys are quoted through plgNStr. Integer keys are parsed and printed back unquoted, so " 42
// " becomes "42" and "4x" throws EConvertError before anything is put into SQL.
String TObjNapoj::KlicSQL(const String& klic, bool celociselny) {
  if (!celociselny) return plgNStr(klic);
  int64_t cislo = 0;
  if (!TryStrToInt64(Trim(klic), cislo)) throw EConvertError(u"'" + klic + u"' is not a valid integer value");
  return IntToStr(cislo);
}

// The label is a checkbox's own caption when it has one; otherwise it is the first TLabel on the
// form whose FocusControl is this control.
void TObjNapoj::NastavPopisek(TControl* control) {
  if (!control) return;
  TControl* popisek = nullptr;
  if (const auto* zaskrtavatko = dynamic_cast<const TCheckBox*>(control); zaskrtavatko && !control->Caption().empty()) {
    popisek = control;
  } else if (const TCustomForm* formular = control->ParentForm() ? control->ParentForm() : form) {
    for (int i = 0; i < formular->ComponentCount() && !popisek; ++i) {
      auto* label = dynamic_cast<TLabel*>(formular->Components(i));
      if (label && label->FocusControl() == control) popisek = label;
    }
  }
  if (!popisek) return;
  // Colons and ampersands are removed, so a caption "&Nazev:" gives the column "Nazev". It is then
  // looked up as HlavniTabulka + ".Nazev".
  const String sloupec = Trim(StringReplace(StringReplace(popisek->Caption(), u":", u"", ReplaceFlags::All), u"&", u"",
                                            ReplaceFlags::All));
  if (sloupec.empty()) return;
  // The caption is replaced only when the lookup returns non-blank text, so an unknown column
  // keeps the form's caption.
  const String titulek = FOstrel.GetAttributeCaption(HlavniTabulka + u"." + sloupec);
  if (!Prazdny(titulek)) popisek->SetCaption(titulek);
}

// A combo becomes read-only when the key is read-only, when it is disabled, or when it already is.
// This step never makes a combo editable again.
void TObjNapoj::ObnovReadOnlyComb(std::span<TComboContrN* const> comba) {
  const bool klicRO = fieldID && fieldID->isRO();
  for (TComboContrN* c : comba)
    if (c) c->SetReadOnly(klicRO || !c->Enabled() || c->ReadOnly());
}

// Passes whenever the key holds a value. With a null key, any combo that still holds text means
// the typed text never resolved: that combo gets focus back, or the key is cleared, and the check
// fails. nenapsano lets a binding define what "nothing typed" means.
bool TObjNapoj::CombaOK(std::span<TComboContrN* const> comba,
                        const std::function<bool(const TComboContrN&)>& nenapsano) {
  if (!fieldID || !fieldID->isNull()) return true;
  for (TComboContrN* c : comba) {
    // Only the first combo holding text is handled, and null slots are skipped.
    if (!c || (nenapsano ? nenapsano(*c) : Prazdny(c->Text()))) continue;
    VratFokus(c->WinControl());
    return false;
  }
  return true;
}

// True when every present combo is read-only; with no combos at all, all_of also gives true.
bool TObjNapoj::CombaRO(std::span<TComboContrN* const> comba) {
  return std::all_of(comba.begin(), comba.end(), [](const TComboContrN* c) { return !c || c->ReadOnly(); });
}

// ---- TNapoj -------------------------------------------------------------------------------------

TNapoj::TNapoj(const Ostrel& aOstrel, TCustomForm* aForm) : FOstrel(aOstrel), form(aForm) {}

// The bindings are freed through ClearSeznam, last created first.
TNapoj::~TNapoj() { ClearSeznam(); }

// The registry owns the binding; the returned pointer stays valid until ClearSeznam or
// destruction.
TObjNapoj* TNapoj::Add(std::unique_ptr<TObjNapoj> N) {
  seznam.push_back(std::move(N));
  return seznam.back().get();
}

void TNapoj::ClearSeznam() {
  // Bindings go in reverse order of creation, so a later binding never outlives one it refers to.
  while (!seznam.empty()) seznam.pop_back();
}

// The first binding whose holder has this field name, compared without regard to case, or null
// when none matches.
TObjNapoj* TNapoj::GetObjNapojeniAtr(const String& atr) const {
  for (const auto& n : seznam) {
    if (n->fieldID && SameText(n->fieldID->fieldName, atr)) return n.get();
  }
  return nullptr;
}

// Compares holder identity, not field names, so two holders of the same column are told apart.
TObjNapoj* TNapoj::GetObjNapojeniField(const TLocalField* LField) const {
  for (const auto& n : seznam) {
    if (n->fieldID == LField) return n.get();
  }
  return nullptr;
}

void TNapoj::Projdi(const std::function<bool(TObjNapoj&)>& concerned, bool UpdatovatFloatField, bool WithProcZmena,
                    bool naplnit, bool naplnSFiltrem) {
  // By index: a change callback run by update may add bindings to the registry.
  for (size_t i = 0; i < seznam.size(); ++i) {
    // The reference points at the binding itself, not at the vector slot, so it stays valid when
    // update adds bindings and the vector reallocates.
    TObjNapoj& n = *seznam[i];
    if (!concerned(n)) continue;
    // Bindings with napojovatko cleared, such as TObjectFloat, are re-read only when
    // UpdatovatFloatField is set. All others are re-read on every pass.
    if (UpdatovatFloatField || n.napojovatko) n.update(WithProcZmena);
    // The refill follows the re-read, so the controls show the value just taken from the column.
    if (naplnit) n.napln(naplnSFiltrem);
  }
}

// Re-reads every binding without refilling controls.
void TNapoj::UpdateAll(bool UpdatovatFloatField, bool WithProcZmena) {
  Projdi([](TObjNapoj&) { return true; }, UpdatovatFloatField, WithProcZmena, false, false);
}

void TNapoj::UpdateAtr(const String& atr, bool UpdatovatFloatField, bool WithProcZmena) {
  Projdi([&](TObjNapoj& n) { return n.fieldID && SameText(n.fieldID->fieldName, atr); }, UpdatovatFloatField,
         WithProcZmena, false, false);
}

// Only bindings whose holder is this very object are affected.
void TNapoj::UpdateField(const TLocalField* LField, bool UpdatovatFloatField, bool WithProcZmena) {
  Projdi([&](TObjNapoj& n) { return n.fieldID == LField; }, UpdatovatFloatField, WithProcZmena, false, false);
}

void TNapoj::UpdateAndNaplnAll(bool UpdatovatFloatField, bool WithProcZmena, bool naplnSFiltrem) {
  Projdi([](TObjNapoj&) { return true; }, UpdatovatFloatField, WithProcZmena, true, naplnSFiltrem);
}

void TNapoj::UpdateAndNaplnAtr(const String& atr, bool UpdatovatFloatField, bool WithProcZmena,
                               bool naplnSFiltrem) {
  Projdi([&](TObjNapoj& n) { return n.fieldID && SameText(n.fieldID->fieldName, atr); }, UpdatovatFloatField,
         WithProcZmena, true, naplnSFiltrem);
}

void TNapoj::UpdateAndNaplnField(const TLocalField* LField, bool UpdatovatFloatField, bool WithProcZmena,
                                 bool naplnSFiltrem) {
  Projdi([&](TObjNapoj& n) { return n.fieldID == LField; }, UpdatovatFloatField, WithProcZmena, true,
         naplnSFiltrem);
}

// Stops at the first failing binding, which has already moved focus or cleared its key, and shows
// a single message. Later bindings are not checked.
bool TNapoj::AllDataOK() {
  for (size_t i = 0; i < seznam.size(); ++i) {
    if (!seznam[i]->dataOK()) {
      FOstrel.ShowInfo(u"Údaje nejsou korektně zadány.");
      return false;
    }
  }
  return true;
}

// ---- TObjNapojStandard --------------------------------------------------------------------------

TObjNapojStandard::TObjNapojStandard(const Ostrel& aOstrel, TCustomForm* aForm) : TObjNapoj(aOstrel, aForm) {}

TObjNapojStandard::~TObjNapojStandard() = default;

// Takes the first free of the three combo slots; a fourth combo is ignored. Slot 0 may later
// become the series combo.
void TObjNapojStandard::AddCombo(TControl* control, StringView sloupec, TZarovnani zarovnani) {
  if (!control) return;
  // Free slots are null pointers, so a null control earlier in the calls leaves no gap.
  const auto volny = std::find(ComboX.begin(), ComboX.end(), nullptr);
  if (volny == ComboX.end()) return;
  const auto i = static_cast<size_t>(volny - ComboX.begin());
  SysNazevComboX[i] = String(sloupec);
  ZarovnaniComboX[i] = zarovnani;
  // Slot 0 is the only one that can act as the series.
  const bool prvni = i == 0;
  // Whether combo 1 is a series is asked when the event comes: SetCombo1AsRada follows the Adds.
  ComboX[i] = PripojCombo(
      control, [this, i, prvni] { prvni && JeRada() ? VyberRadu() : VyberZPrehledu(static_cast<int>(i)); },
      [this, i] { VymazOstatni(ComboX[i].get()); },
      [this, i, prvni] { prvni && JeRada() ? VyhledejRadu() : VyhledejZadanou(static_cast<int>(i)); });
  NastavPopisek(control);
  ObnovReadOnlyComb(Comba());
}

// A read-only edit that shows column sloupec of the key's row. It is kept out of the tab order, so
// Tab skips it.
void TObjNapojStandard::AddROEdit(TControl* control, StringView sloupec) {
  if (!control) return;
  const auto volny = std::find(EditX.begin(), EditX.end(), nullptr);
  if (volny == EditX.end()) return;
  const auto i = static_cast<size_t>(volny - EditX.begin());
  SysNazevEditX[i] = String(sloupec);
  EditX[i] = TEditContrN::Create(this, control);
  NastavPouzeProCteni(control, true);
  if (auto* okno = dynamic_cast<TWinControl*>(control)) okno->SetTabStop(false);
  NastavPopisek(control);
}

// Labels get a slot of their own and are filled by napln like the edits. They are not among the
// focusable controls.
void TObjNapojStandard::AddLabel(TControl* control, StringView sloupec) {
  if (!control) return;
  const auto volny = std::find(LabelX.begin(), LabelX.end(), nullptr);
  if (volny == LabelX.end()) return;
  const auto i = static_cast<size_t>(volny - LabelX.begin());
  SysNazevLabelX[i] = String(sloupec);
  LabelX[i] = TLabelN::Create(this, control);
}

// Makes combo 1 a series that limits the lookup of the other combos. The series is looked up in
// its own table and browse.
void TObjNapojStandard::SetCombo1AsRada(StringView tabulka, int32_t radaBrowse, StringView whereSys,
                                        StringView sloupec, std::function<String()> getWhereSys) {
  Rada_HlavniTabulka = String(tabulka);
  Rada_Browse = radaBrowse;
  Rada_WhereSys = Trim(whereSys);
  // An empty column falls back to combo 1's column, which is filled only after the first AddCombo.
  // Call this after that AddCombo.
  Rada_SysNazev = sloupec.empty() ? SysNazevComboX[0] : String(sloupec);
  Rada_GetWhereSys = std::move(getWhereSys);
}

// Combos and edits only; labels are not windowed controls and never take focus.
std::vector<TWinControl*> TObjNapojStandard::VlastniOvladace() const {
  std::vector<TWinControl*> ovladace;
  for (const auto& c : ComboX)
    if (c && c->WinControl()) ovladace.push_back(c->WinControl());
  for (const auto& e : EditX)
    if (e && e->WinControl()) ovladace.push_back(e->WinControl());
  return ovladace;
}

// An empty or blank key clears every control and the key. Otherwise one query reads the columns of
// all used slots, in the order combos, edits, labels.
void TObjNapojStandard::napln(bool sFiltrem) {
  if (!fieldID || fieldID->isNull() || Prazdny(fieldID->AsString())) return VymazOstatni(nullptr);
  String sloupce;
  const auto pridej = [&](const String& sloupec, bool pouzit) {
    if (pouzit && !sloupec.empty()) sloupce += (sloupce.empty() ? u"" : u",") + sloupec;
  };
  // A slot contributes only when it is filled and has a column. The read loops below test the same
  // two conditions, so the field index stays aligned with the column list.
  for (size_t i = 0; i < 3; ++i) pridej(SysNazevComboX[i], ComboX[i] != nullptr);
  for (size_t i = 0; i < 3; ++i) pridej(SysNazevEditX[i], EditX[i] != nullptr);
  for (size_t i = 0; i < 3; ++i) pridej(SysNazevLabelX[i], LabelX[i] != nullptr);
  if (sloupce.empty()) return;
  // With combo columns "RegCis" and "Nazev1" and integer key 17, this gives "SELECT RegCis,Nazev1
  // FROM <table> WHERE <key>=17", plus the filter when it applies.
  const OxQuery dotaz =
      FOstrel.OpenSql(Format(u"SELECT %s FROM %s WHERE %s=%s %s",
                             {sloupce, HlavniTabulka, SysNazevKey, KlicSQL(fieldID->AsString(), KeyIsInt),
                              CastPodminky(sFiltrem && !IsRO())}));
  // A key that is missing, or excluded by the filter, clears the controls and the key.
  if (dotaz.Eof()) return VymazOstatni(nullptr);
  int32_t sloupec = 0;
  for (size_t i = 0; i < 3; ++i)
    if (ComboX[i] && !SysNazevComboX[i].empty()) ComboX[i]->SetText(Text(dotaz.GetField(sloupec++)));
  for (size_t i = 0; i < 3; ++i)
    if (EditX[i] && !SysNazevEditX[i].empty()) EditX[i]->SetText(Text(dotaz.GetField(sloupec++)));
  for (size_t i = 0; i < 3; ++i)
    if (LabelX[i] && !SysNazevLabelX[i].empty()) LabelX[i]->SetText(Text(dotaz.GetField(sloupec++)));
}

// Empty slots come back as null; every helper that takes the array skips nulls.
std::array<TComboContrN*, 3> TObjNapojStandard::Comba() const { return {Combo(0), Combo(1), Combo(2)}; }

// After re-reading the key, the read-only state of the combos is recomputed, since the holder's
// data set may have become read-only.
void TObjNapojStandard::update(bool WithProcZmena) {
  TObjNapoj::update(WithProcZmena);
  ObnovReadOnlyComb(Comba());
  // A form that switches all its controls back to editable does not make these editable.
  for (const auto& e : EditX)
    if (e) NastavPouzeProCteni(e->Control(), true);
}

// Fails while any combo holds text but no key was found.
bool TObjNapojStandard::dataOK() { return CombaOK(Comba()); }

void TObjNapojStandard::nextControl() { PosunZa(VlastniOvladace()); }

// The binding counts as read-only only when all its combos are.
bool TObjNapojStandard::IsRO() { return CombaRO(Comba()); }

// Clears every combo except c, which is the one being typed in. The series combo is also kept when
// c is given, because it still limits the search. The key is cleared with bezNaplneni, so no
// refill overwrites the typing.
void TObjNapojStandard::VymazOstatni(TComboContrN* c) {
  for (size_t i = 0; i < 3; ++i) {
    TComboContrN* combo = ComboX[i].get();
    // With c null (from napln), the series combo is cleared too.
    if (!combo || combo == c || (i == 0 && JeRada() && c)) continue;
    combo->SetText(String());
  }
  for (const auto& e : EditX)
    if (e) e->SetText(String());
  for (const auto& l : LabelX)
    if (l) l->SetText(String());
  // clear(true) changes a non-null key to Null and runs procZmena without refilling the controls.
  if (fieldID) fieldID->clear(true);
}

// Empty unless combo 1 is a series holding text. With column "SkupZbo" and text "100" it gives
// "<table>.SkupZbo=" plus "100" quoted by plgNStr.
String TObjNapojStandard::PodminkaRady() const {
  const TComboContrN* rada = ComboX[0].get();
  if (!JeRada() || !rada || Prazdny(rada->Text())) return {};
  return HlavniTabulka + u"." + SysNazevComboX[0] + u"=" + plgNStr(rada->Text());
}

// The callback, when set, is asked each time; either result is trimmed.
String TObjNapojStandard::RadaPodminka() const { return Trim(Rada_GetWhereSys ? Rada_GetWhereSys() : Rada_WhereSys); }

// An integer key is parsed through KlicSQL, which throws on a non-number, and stored as a 32-bit
// integer. A text key is stored as it is. Either way the holder's updateField refills the
// controls.
void TObjNapojStandard::NastavKlic(const String& klic) {
  if (KeyIsInt) {
    fieldID->SetAsVariant(Variant(static_cast<int32_t>(StrToInt(KlicSQL(klic, true)))));
  } else {
    fieldID->SetAsString(klic);
  }
}

// The series value is checked in the series table by its column. The key is checked by X.ID when
// it is an integer, otherwise by the key column. Only kBlokovaniZakazano fails, so a blocked row
// the user accepts passes.
bool TObjNapojStandard::OverBlokovani(const String& hodnota, TWinControl* control, bool rada) {
  if (rada)
    return KontrolaBlokovani(FOstrel, Rada_HlavniTabulka, Format(u"X.%s=%s", {Rada_SysNazev, plgNStr(hodnota)}), true,
                             control, 0) != kBlokovaniZakazano;
  // The integer branch assumes the integer key is the table's ID.
  const String podminka = KeyIsInt ? u"X.ID=" + KlicSQL(hodnota, true)
                                   : Format(u"X.%s=%s", {SysNazevKey, plgNStr(hodnota)});
  return KontrolaBlokovani(FOstrel, HlavniTabulka, podminka, true, control, 0) != kBlokovaniZakazano;
}

// Runs when the user leaves combo i. A resolved key means the text shows a known row, so nothing
// is looked up.
void TObjNapojStandard::VyhledejZadanou(int i) {
  TComboContrN* combo = Combo(i);
  if (!combo || !fieldID || !fieldID->isNull()) return;
  const auto s = static_cast<size_t>(i);
  const String napsany = combo->Text();
  const String text = ZarovnejText(ZarovnaniComboX[s], napsany);
  combo->SetText(text);
  // A blank text is left as it is, with the normalised text written back.
  if (Prazdny(text)) return;
  const String rada = PodminkaRady();
  // The lookup is limited by the binding's full condition and, when combo 1 is a series, by its
  // value.
  const String podminka = CastPodminky(true) + (rada.empty() ? String() : u" AND " + rada);
  const Shoda shoda = Najdi(FOstrel, SQLShody(SysNazevKey, HlavniTabulka, SysNazevComboX[s], text, napsany,
                                              ZarovnaniComboX[s], podminka));
  // A unique row is checked for blocking first. On refusal KontrolaBlokovani has already put focus
  // back, and the normalised text stays.
  if (shoda.pocet == 1) {
    if (OverBlokovani(shoda.klic, combo->WinControl(), false)) {
      NastavKlic(shoda.klic);
      PosunPoShode(combo->WinControl());
    }
    return;
  }
  // No row or two rows: the text as typed comes back and the pick list opens, unless the user is
  // leaving.
  combo->SetText(napsany);
  if (!UzivatelOdchazi()) VyberZPrehledu(i);
}

// Opens the browse on combo i's column with the shown text as its start. The current key, or Null,
// goes in hodnota2, and the picked key comes back there.
void TObjNapojStandard::VyberZPrehledu(int i) {
  TComboContrN* combo = Combo(i);
  if (!combo || !fieldID) return;
  const auto s = static_cast<size_t>(i);
  const String napsany = combo->Text();
  if (fieldID->isNull()) combo->SetText(ZarovnejText(ZarovnaniComboX[s], napsany));
  // The normalised text is used only while the key is null; a resolved combo passes its text
  // unchanged.
  Variant hodnota1(combo->Text());
  Variant hodnota2 = fieldID->isNull() ? Variant::Null() : Variant(fieldID->AsString());
  const bool jenCteni = combo->ReadOnly();
  bool ok = false;
  // On any exception the typed text is restored before the exception goes on.
  try {
    ok = FOstrel.SelectFromBrowseEx(browse, SysNazevComboX[s], SysNazevKey, hodnota1, hodnota2,
                                    SpojPodminky(PodminkaVazby(), PodminkaRady()), TitulekPrenos(), 0, 0, jenCteni,
                                    RezimVyberu());
  } catch (...) {
    combo->SetText(napsany);
    throw;
  }
  // A read-only binding only shows the list: nothing chosen there changes the key.
  if (ok && !jenCteni && !Prazdny(Text(hodnota2)) && OverBlokovani(Text(hodnota2), combo->WinControl(), false)) {
    NastavKlic(Text(hodnota2));
    nextControl();
    return;
  }
  // Cancel, a refused row, a read-only combo or an empty pick all bring the typed text back. Focus
  // then returns to the combo, or the key is cleared.
  combo->SetText(napsany);
  VratFokus(combo->WinControl());
}

// Mirrors VyhledejZadanou on the series table. The key column is the series column itself, so a
// unique match writes the series value into combo 1 and leaves the key untouched.
void TObjNapojStandard::VyhledejRadu() {
  TComboContrN* combo = Combo(0);
  if (!combo || !fieldID || !fieldID->isNull()) return;
  const String napsany = combo->Text();
  const String text = ZarovnejText(ZarovnaniComboX[0], napsany);
  combo->SetText(text);
  if (Prazdny(text)) return;
  const String podminka = RadaPodminka();
  // The series condition is stored trimmed, so a blank one adds nothing.
  const Shoda shoda = Najdi(FOstrel, SQLShody(Rada_SysNazev, Rada_HlavniTabulka, Rada_SysNazev, text, napsany,
                                              ZarovnaniComboX[0], podminka.empty() ? u"" : u" AND " + podminka));
  if (shoda.pocet == 1) {
    // A silent SetText: the change handler does not run, so the other combos keep their text.
    if (OverBlokovani(shoda.klic, combo->WinControl(), true)) combo->SetText(shoda.klic);
    return;
  }
  combo->SetText(napsany);
  if (!UzivatelOdchazi()) VyberRadu();
}

// The browse has no key column, and the picked series value comes back in hodnota1.
void TObjNapojStandard::VyberRadu() {
  TComboContrN* combo = Combo(0);
  if (!combo) return;
  const String napsany = combo->Text();
  Variant hodnota1(napsany);
  Variant hodnota2;
  const bool jenCteni = combo->ReadOnly();
  // The last argument is always 1 here, whatever the key holds.
  const bool ok = FOstrel.SelectFromBrowseEx(Rada_Browse, Rada_SysNazev, u"", hodnota1, hodnota2, RadaPodminka(),
                                             u"", 0, 0, jenCteni, 1);
  if (ok && !jenCteni && !Prazdny(Text(hodnota1)) && OverBlokovani(Text(hodnota1), combo->WinControl(), true)) {
    // A new series makes the rest of the binding stale, so the other combos, the edits, the labels
    // and the key are cleared before the series text is set.
    VymazOstatni(combo);
    combo->SetText(Text(hodnota1));
    // Focus goes to the next control in tab order, not past the whole binding, so the user can
    // type within the new series.
    if (TWinControl* dalsi = DalsiOvladac(combo->WinControl(), {combo->WinControl()})) dalsi->SetFocus();
    return;
  }
  combo->SetText(napsany);
  VratFokus(combo->WinControl());
}

// ---- TObjNapojKmenZbozi -------------------------------------------------------------------------

TObjNapojKmenZbozi::~TObjNapojKmenZbozi() {
  // The menu, its item and the button belong to the form and may outlive the binding.
  if (TPopupMenu* menu = FPopupMenu.get()) menu->OnPopup = nullptr;
  if (TMenuItem* polozka = MenuZmenaVarianty.get()) polozka->OnClick = nullptr;
  if (TButton* tlacitko = BtnZmenaVari.get()) tlacitko->OnClick = nullptr;
}

// Forgets the variants button and restores mode jzvAno.
void TObjNapojKmenZbozi::Inicializace() {
  BtnZmenaVari = Ref<TButton>();
  FZobrazVarianty = jzvAno;
}

// The menu and its item are created with the form as owner and their handlers capture this
// binding. The destructor therefore detaches them. Item and button start disabled until
// AktualizujVarianty enables them.
void TObjNapojKmenZbozi::PripojVarianty(TButton* tlacitko, TJakZobrazitVarianty zobrazit) {
  FZobrazVarianty = zobrazit;
  if (form) {
    // New<> gives the form ownership, so the binding keeps only weak references to the menu and
    // item.
    TPopupMenu& menu = New<TPopupMenu>(*form);
    TMenuItem& polozka = New<TMenuItem>(*form);
    polozka.SetCaption(String(kZmenaVarianty));
    polozka.SetEnabled(false);
    polozka.OnClick = [this](TObject*) { ZmenaVarianty(); };
    menu.Items().Add(polozka);
    menu.OnPopup = [this](TObject*) { AktualizujVarianty(); };
    // Every combo of the binding gets this menu in place of any popup menu it had.
    for (const auto& c : ComboX)
      if (c) c->SetPopupMenu(&menu);
    FPopupMenu = &menu;
    MenuZmenaVarianty = &polozka;
  }
  BtnZmenaVari = tlacitko;
  if (tlacitko) {
    tlacitko->SetCaption(String(kZmenaVarianty));
    tlacitko->SetEnabled(false);
    tlacitko->OnClick = [this](TObject*) { ZmenaVarianty(); };
  }
}

// Runs when the menu pops up and after each fill with a key. Without a menu item or a button there
// is nothing to update and no query is run.
void TObjNapojKmenZbozi::AktualizujVarianty() {
  TMenuItem* polozka = MenuZmenaVarianty.get();
  TButton* tlacitko = BtnZmenaVari.get();
  if (!polozka && !tlacitko) return;
  const bool maKlic = fieldID && !fieldID->isNull();
  // The item is shown only with a key: always in mode jzvAnoVzdy, and in jzvAno only while the
  // binding is editable.
  const bool viditelna = maKlic && (FZobrazVarianty == jzvAnoVzdy || (FZobrazVarianty == jzvAno && !IsRO()));
  bool povolena = false;
  if (maKlic && (viditelna || tlacitko)) {
    const int32_t id = fieldID->AsInteger();
    // Enabled unless NeexistujeZaznam answers true for goods rows other than the key that share
    // its IDKusovnik. The query runs only when the item is shown or a button exists.
    povolena = !NeexistujeZaznam(
        FOstrel, u"TabKmenZbozi KZ",
        Format(u"KZ.ID<>%d AND KZ.IDKusovnik=(SELECT KZ2.IDKusovnik FROM TabKmenZbozi KZ2 WHERE KZ2.ID=%d)", {id, id}));
  }
  if (polozka) {
    polozka->SetVisible(viditelna);
    polozka->SetEnabled(povolena);
  }
  if (tlacitko) tlacitko->SetEnabled(povolena);
}

// Opens the goods browse limited to rows sharing the current row's IDKusovnik and montaz. The
// current ID is the start value and the picked ID comes back in hodnota1.
void TObjNapojKmenZbozi::ZmenaVarianty() {
  if (!fieldID || fieldID->isNull()) return;
  const int32_t id = fieldID->AsInteger();
  // TabKmenZbozi.montaz refers to each listed row, so only rows with the same montaz as the
  // current one qualify.
  const String kusovnik = Format(
      u"TabKmenZbozi.IDKusovnik=(SELECT KZ.IDKusovnik FROM TabKmenZbozi KZ WHERE KZ.ID=%d AND "
      u"KZ.montaz=TabKmenZbozi.montaz)",
      {id});
  // Read-only when combo 2 exists and is read-only, unless the mode is jzvAnoVzdy, which always
  // allows a change.
  const bool jenCteni = Combo(1) && Combo(1)->ReadOnly() && FZobrazVarianty != jzvAnoVzdy;
  Variant hodnota1(id);
  Variant hodnota2;
  const bool ok = FOstrel.SelectFromBrowseEx(browse, u"ID", u"", hodnota1, hodnota2,
                                             SpojPodminky(PodminkaVazby(), kusovnik), TitulekPrenos(), 0, 0, jenCteni, 1);
  // The pick becomes the key only when the browse was editable and the holder can be written.
  if (ok && !jenCteni && !fieldID->isRO() && !Prazdny(Text(hodnota1))) NastavKlic(Text(hodnota1));
}

// The variant controls are refreshed only when there is a key.
void TObjNapojKmenZbozi::napln(bool sFiltrem) {
  TObjNapojStandard::napln(sFiltrem);
  if (fieldID && !fieldID->isNull()) AktualizujVarianty();
}

// Disables the button as soon as the key is cleared. The menu item is updated when the menu next
// pops up.
void TObjNapojKmenZbozi::VymazOstatni(TComboContrN* c) {
  TObjNapojStandard::VymazOstatni(c);
  if (TButton* tlacitko = BtnZmenaVari.get()) tlacitko->SetEnabled(false);
}

// ---- TObjectFloat -------------------------------------------------------------------------------

TObjectFloat::TObjectFloat(const Ostrel& aOstrel, TCustomForm* aForm, TControl* calc, TplgKlicDB k)
    : TObjNapoj(aOstrel, aForm) {
  // With this cleared, Projdi re-reads the number only when asked to update float fields.
  napojovatko = false;
  // The binding owns a holder bound to the given column, and its procZmena runs on every change.
  SetFieldID(nullptr, std::make_unique<TLocalField>(k.field_Name, k.DataSource, std::move(k.procZmena)));
  // A null control leaves Cislo null; napln and Opusteni then do nothing.
  Cislo = TCalcContrN::Create(this, calc);
  if (Cislo) Cislo->SetOnExit([this](TObject*) { Opusteni(); });
}

// prazdne_ remembers that the field was null when shown. Opusteni uses it to tell an untouched
// empty edit from a typed number.
void TObjectFloat::napln(bool /*sFiltrem*/) {
  if (!Cislo) return;
  prazdne_ = fieldID->isNull();
  if (prazdne_) {
    Cislo->SetText(String());
  } else {
    Cislo->SetValue(fieldID->AsFloat());
  }
}

bool TObjectFloat::IsRO() { return fieldID->isRO() || (Cislo && Cislo->ReadOnly()); }

// On leaving, an edit that showed null and now reads 0 is blanked again and the field stays null.
// Any other value is written, for example 5, which the holder rounds to its precision.
void TObjectFloat::Opusteni() {
  if (!Cislo || IsRO()) return;
  // Leaving shows an empty edit as 0; a null field the user typed no number into stays null.
  if (prazdne_ && fieldID->isNull() && Cislo->Value() == 0) {
    Cislo->SetText(String());
    return;
  }
  fieldID->SetAsFloat(Cislo->Value());
}

// ---- TObjNapojJedenCombo ------------------------------------------------------------------------

TObjNapojJedenCombo::TObjNapojJedenCombo(const Ostrel& aOstrel, TCustomForm* aForm, TControl* combo)
    : TObjNapoj(aOstrel, aForm) {
  // Any edit clears the key at once, without a refill, because the text no longer matches it.
  // Leaving the combo runs the lookup.
  combo_ = PripojCombo(
      combo, [this] { Vyber(); },
      [this] {
        if (fieldID) fieldID->clear(true);
      },
      [this] { Vyhledej(); });
}

void TObjNapojJedenCombo::update(bool WithProcZmena) {
  TObjNapoj::update(WithProcZmena);
  ObnovReadOnlyComb(std::array{combo()});
}

// Nothing typed means blank text; the period binding overrides this because its mask keeps
// literals.
bool TObjNapojJedenCombo::NicNenapsano() const { return Prazdny(combo_->Text()); }

// The combo passed in is ignored, since NicNenapsano reads this binding's own combo.
bool TObjNapojJedenCombo::dataOK() {
  return CombaOK(std::array{combo()}, [this](const TComboContrN&) { return NicNenapsano(); });
}

void TObjNapojJedenCombo::nextControl() {
  if (combo_) PosunZa({combo_->WinControl()});
}

bool TObjNapojJedenCombo::IsRO() { return CombaRO(std::array{combo()}); }

// ---- TObjectStromAllIn1 -------------------------------------------------------------------------

TObjectStromAllIn1::TObjectStromAllIn1(const Ostrel& aOstrel, TCustomForm* aForm, TControl* combo)
    : TObjNapojJedenCombo(aOstrel, aForm, combo) {
  HlavniTabulka = u"TabStrom";
}

// A key is shown as "name (number)", or as the number alone when the name is blank. A key missing
// under the filter is cleared without a refill, and the hint repeats the text.
void TObjectStromAllIn1::napln(bool sFiltrem) {
  if (!ComboXY() || !fieldID) return;
  String text;
  if (!fieldID->isNull() && !Prazdny(fieldID->AsString())) {
    const OxQuery dotaz = FOstrel.OpenSql(Format(u"SELECT Cislo,Nazev FROM TabStrom WHERE cislo=%s %s",
                                                 {plgNStr(fieldID->AsString()), CastPodminky(sFiltrem && !IsRO())}));
    if (dotaz.Eof()) {
      fieldID->clear(true);
    } else {
      const String cislo = Text(dotaz.GetField(0));
      const String nazev = Text(dotaz.GetField(1));
      // Number "100" with name "Sklad" gives "Sklad (100)".
      text = Prazdny(nazev) ? Format(u"%0:s", {cislo}) : Format(u"%1:s (%0:s)", {cislo, nazev});
    }
  }
  ComboXY()->SetText(text);
  ComboXY()->SetHint(text);
}

// Centre flags are kept per period, so the current period goes with the check.
bool TObjectStromAllIn1::Over(const String& cislo) {
  return KontrolaBlokovani(FOstrel, u"TabStrom", Format(u"X.Cislo=%s", {plgNStr(cislo)}), true,
                           ComboXY() ? ComboXY()->WinControl() : nullptr, FOstrel.GetPeriodId()) != kBlokovaniZakazano;
}

// Runs on leaving the combo, and only while no key is set.
void TObjectStromAllIn1::Vyhledej() {
  if (!ComboXY() || !fieldID || !fieldID->isNull()) return;
  const String napsany = ComboXY()->Text();
  const String text = ZarovnejText(zrTrimOnly, napsany);
  if (text.empty()) return;
  // A number is looked for among the numbers first, a name among the names.
  const bool cislo = text[0] >= u'0' && text[0] <= u'9';
  // Text "1A" tries Cislo first, then Nazev. No match or two matches in the first column passes on
  // to the second, where a unique match is taken.
  for (const StringView sloupec : {cislo ? u"Cislo" : u"Nazev", cislo ? u"Nazev" : u"Cislo"}) {
    const Shoda shoda = Najdi(FOstrel, SQLShody(u"Cislo", u"TabStrom", sloupec, text, napsany, zrTrimOnly,
                                                CastPodminky(true)));
    // Only a unique match ends the loop; its klic is the centre number because the key column is
    // Cislo.
    if (shoda.pocet != 1) continue;
    if (Over(shoda.klic)) {
      fieldID->SetAsString(shoda.klic);
      PosunPoShode(ComboXY()->WinControl());
    }
    return;
  }
  // Neither column gave a unique match, so the pick list opens unless the user is leaving.
  if (!UzivatelOdchazi()) Vyber();
}

// The browse searches by number or by name depending on the first character typed. The picked
// number comes back in hodnota2.
void TObjectStromAllIn1::Vyber() {
  if (!ComboXY() || !fieldID) return;
  const String napsany = ComboXY()->Text();
  const String text = Trim(napsany);
  const bool cislo = !text.empty() && text[0] >= u'0' && text[0] <= u'9';
  // The typed text serves as the search start only while no key is set; otherwise the current key
  // selects the row.
  Variant hodnota1(fieldID->isNull() ? text : String());
  Variant hodnota2 = fieldID->isNull() ? Variant::Null() : Variant(fieldID->AsString());
  const bool jenCteni = ComboXY()->ReadOnly();
  const bool ok = FOstrel.SelectFromBrowseEx(browse, cislo ? u"Cislo" : u"Nazev", u"Cislo", hodnota1, hodnota2,
                                             PodminkaVazby(), TitulekPrenos(), 0, 0, jenCteni, RezimVyberu());
  if (ok && !jenCteni && !Prazdny(Text(hodnota2)) && Over(Text(hodnota2))) {
    fieldID->SetAsString(Text(hodnota2));
    nextControl();
    return;
  }
  ComboXY()->SetText(napsany);
  VratFokus(ComboXY()->WinControl());
}

// ---- TObjectMzdObd ------------------------------------------------------------------------------

namespace {

// Month and year of a text typed as "MM \ YYYY"; false when it is not such a text.
bool MesicARok(StringView text, int32_t& mesic, int32_t& rok) {
  const size_t lomitko = Pos(u"\\", text);
  if (lomitko == String::npos) return false;
  // Both parts are trimmed, so the mask's blank placeholders do not stop the parse.
  return TryStrToInt(Trim(text.substr(0, lomitko)), mesic) && TryStrToInt(Trim(text.substr(lomitko + 1)), rok) &&
         mesic >= 1 && mesic <= 12 && rok >= 0;
}

// The text of a period as the combo's mask shows it.
String TextObdobi(int32_t mesic, int32_t rok) { return Format(u"%.2d \\ %.4d", {mesic, rok}); }

// Only the mask's literals and blanks: nothing typed.
bool PrazdneObdobi(StringView text) { return Prazdny(StringReplace(text, u"\\", u"", ReplaceFlags::All)); }

}  // namespace

TObjectMzdObd::TObjectMzdObd(const Ostrel& aOstrel, TCustomForm* aForm, TControl* combo)
    : TObjNapojJedenCombo(aOstrel, aForm, combo) {
  HlavniTabulka = u"TabMzdObd";
  // Two digits, a blank, a backslash, a blank, four digits; literals kept, blank the placeholder.
  if (ComboMR()) ComboMR()->SetEditMask(u"99 \\\\ 9999;1; ");
}

// The mask keeps its backslash and blanks in the text, so an untouched combo still counts as
// empty.
bool TObjectMzdObd::NicNenapsano() const { return PrazdneObdobi(ComboMR()->Text()); }

// The period id is read back as month and year and shown in the mask's form. An id missing under
// the filter is cleared without a refill.
void TObjectMzdObd::napln(bool sFiltrem) {
  if (!ComboMR() || !fieldID) return;
  String text;
  if (!fieldID->isNull()) {
    const OxQuery dotaz = FOstrel.OpenSql(Format(u"SELECT Mesic,Rok FROM TabMzdObd WHERE IdObdobi=%d %s",
                                                 {fieldID->AsInteger(), CastPodminky(sFiltrem && !IsRO())}));
    if (dotaz.Eof()) {
      fieldID->clear(true);
    } else {
      text = TextObdobi(dotaz.GetField(0).ToInt(), dotaz.GetField(1).ToInt());
    }
  }
  ComboMR()->SetText(text);
}

// Only a unique period gives its id; no match or two matches give an empty text.
String TObjectMzdObd::NajdiObdobi(int32_t mesic, int32_t rok) {
  const Shoda shoda =
      Najdi(FOstrel, Format(u"SELECT TOP 2 IdObdobi FROM TabMzdObd WHERE Mesic=%d AND Rok=%d %s",
                            {mesic, rok, CastPodminky(true)}));
  return shoda.pocet == 1 ? shoda.klic : String();
}

// An empty mask, a key already set or a missing combo means nothing to look up. A text that is not
// a period, or that has no unique period, opens the list.
void TObjectMzdObd::Vyhledej() {
  if (!ComboMR() || !fieldID || !fieldID->isNull() || PrazdneObdobi(ComboMR()->Text())) return;
  int32_t mesic = 0;
  int32_t rok = 0;
  if (MesicARok(ComboMR()->Text(), mesic, rok)) {
    if (const String obdobi = NajdiObdobi(mesic, rok); !obdobi.empty()) {
      fieldID->SetAsVariant(Variant(StrToInt(obdobi)));
      PosunPoShode(ComboMR()->WinControl());
      return;
    }
  }
  if (!UzivatelOdchazi()) Vyber();
}

// The parsed month and year are the browse's start values in hodnota1 and hodnota2. The picked
// month and year come back there and are turned into an id.
void TObjectMzdObd::Vyber() {
  if (!ComboMR() || !fieldID) return;
  const String napsany = ComboMR()->Text();
  int32_t mesic = 0;
  int32_t rok = 0;
  const bool zadano = MesicARok(napsany, mesic, rok);
  Variant hodnota1 = zadano ? Variant(mesic) : Variant::Null();
  Variant hodnota2 = zadano ? Variant(rok) : Variant::Null();
  const bool jenCteni = ComboMR()->ReadOnly();
  const bool ok = FOstrel.SelectFromBrowseEx(browse, u"Mesic", u"Rok", hodnota1, hodnota2, PodminkaVazby(),
                                             TitulekPrenos(), 0, 0, jenCteni, RezimVyberu());
  // A pick that maps to no unique period falls through and restores the typed text.
  if (ok && !jenCteni && !hodnota1.IsNullOrEmpty() && !hodnota2.IsNullOrEmpty()) {
    if (const String obdobi = NajdiObdobi(hodnota1.ToInt(), hodnota2.ToInt()); !obdobi.empty()) {
      fieldID->SetAsVariant(Variant(StrToInt(obdobi)));
      nextControl();
      return;
    }
  }
  ComboMR()->SetText(napsany);
  VratFokus(ComboMR()->WinControl());
}

// ---- TObjectPrPostup ----------------------------------------------------------------------------

TObjectPrPostup::TObjectPrPostup(const Ostrel& aOstrel, TCustomForm* aForm, bool planovany, TControl* doklad,
                                 TControl* operace, TControl* alt, TControl* nazev)
    : TObjNapoj(aOstrel, aForm), planovany_(planovany) {
  // Planned routings have no alternative and no IDOdchylkyDo condition.
  HlavniTabulka = planovany ? u"TabPlanPrPostup" : u"TabPrPostup";
  // combo is a reference to the member pointer, so the handlers see the adapter after it is
  // assigned. The column name is a literal that outlives the binding.
  const auto pripoj = [this](TControl* control, std::unique_ptr<TComboContrN>& combo, StringView sloupec) {
    combo = PripojCombo(
        control, [this, &combo, sloupec] { Vyber(combo.get(), sloupec); }, [this, &combo] { Vymaz(combo.get()); },
        [this] { Vyhledej(); });
  };
  pripoj(doklad, ComboDoklad, u"Doklad");
  pripoj(operace, ComboOperace, u"Operace");
  // For a planned routing ComboAlt stays null, and every loop over Comba skips it.
  if (!planovany) pripoj(alt, ComboAlt, u"Alt");
  EditNazev = TEditContrN::Create(this, nazev);
  if (nazev) {
    NastavPouzeProCteni(nazev, true);
    if (auto* okno = dynamic_cast<TWinControl*>(nazev)) okno->SetTabStop(false);
  }
}

// The three combos only; the name edit is out of the tab order.
std::vector<TWinControl*> TObjectPrPostup::VlastniOvladace() const {
  std::vector<TWinControl*> ovladace;
  for (const TComboContrN* c : Comba())
    if (c && c->WinControl()) ovladace.push_back(c->WinControl());
  return ovladace;
}

// For TabPrPostup only rows with IDOdchylkyDo null qualify; the binding's own condition is joined
// after it.
String TObjectPrPostup::Podminka() const {
  return SpojPodminky(planovany_ ? String() : String(u"TabPrPostup.IDOdchylkyDo IS NULL"), PodminkaVazby());
}

// The alternative is re-read too, without procZmena, before the combos' read-only state is
// recomputed.
void TObjectPrPostup::update(bool WithProcZmena) {
  TObjNapoj::update(WithProcZmena);
  if (fieldAlt) fieldAlt->updateData(false);
  ObnovReadOnlyComb(Comba());
  if (EditNazev) NastavPouzeProCteni(EditNazev->Control(), true);
}

// Called on every edit of a combo. It clears the other combos, the name, the order id, the
// alternative and the key, none with a refill, so the typing stays.
void TObjectPrPostup::Vymaz(const TComboContrN* c) {
  for (TComboContrN* combo : Comba())
    if (combo && combo != c) combo->SetText(String());
  if (EditNazev) EditNazev->SetText(String());
  FIDPrikaz = 0;
  if (fieldAlt) fieldAlt->clear(true);
  if (fieldID) fieldID->clear(true);
}

// A null key clears the controls. Otherwise the row is read by document and, for TabPrPostup, by
// alternative.
void TObjectPrPostup::napln(bool sFiltrem) {
  if (!fieldID) return;
  // The columns come in the combos' order (the alternative only for TabPrPostup), then the name.
  const auto ukaz = [this](const OxQuery* dotaz) {
    std::vector<TComboContrN*> comba{ComboDoklad.get(), ComboOperace.get()};
    if (!planovany_) comba.push_back(ComboAlt.get());
    // The index advances for null combos too, so it stays aligned with the query's column list.
    int32_t i = 0;
    for (TComboContrN* combo : comba) {
      const String text = dotaz ? Text(dotaz->GetField(i)) : String();
      ++i;
      if (combo) combo->SetText(text);
    }
    if (EditNazev) EditNazev->SetText(dotaz ? Text(dotaz->GetField(i)) : String());
  };
  // Passing no query blanks every control.
  if (fieldID->isNull()) return ukaz(nullptr);
  // The document number is parsed as an integer; text that is not a number throws EConvertError.
  const String doklad = KlicSQL(fieldID->AsString(), true);
  const String podminka = CastPodminky(sFiltrem && !IsRO());
  // The alternative comes from its own holder; without one, an empty text is compared.
  const OxQuery dotaz = FOstrel.OpenSql(
      planovany_ ? Format(u"SELECT Doklad, Operace, Nazev FROM TabPlanPrPostup WHERE Doklad=%s %s", {doklad, podminka})
                 : Format(u"SELECT Doklad, Operace, Alt, Nazev FROM TabPrPostup WHERE TabPrPostup.IDOdchylkyDo IS "
                          u"NULL AND Doklad=%s AND Alt=%s %s",
                          {doklad, plgNStr(fieldAlt ? fieldAlt->AsString() : String()), podminka}));
  // No row under the filter blanks the controls but keeps the key.
  ukaz(dotaz.Eof() ? nullptr : &dotaz);
}

// Takes a row by its ID: stores its order id, then sets the alternative and the document.
void TObjectPrPostup::PrevezmiRadek(const String& id) {
  const String idSQL = KlicSQL(id, true);
  const OxQuery dotaz = FOstrel.OpenSql(planovany_ ? u"SELECT Doklad, IDPrikaz FROM TabPlanPrPostup WHERE ID=" + idSQL
                                                   : u"SELECT Doklad, Alt, IDPrikaz FROM TabPrPostup WHERE ID=" + idSQL);
  if (dotaz.Eof()) return;
  FIDPrikaz = dotaz.GetField(planovany_ ? 1 : 2).ToInt();
  // The alternative first: setting the document refills the controls with both.
  if (fieldAlt && !planovany_) fieldAlt->SetAsVariant(dotaz.GetField(1));
  // Different rows can share a document number, so the assignment is forced even when the number
  // is unchanged. The refill then shows the new alternative.
  fieldID->PriNextSETOffOpti();
  fieldID->SetAsVariant(dotaz.GetField(0));
}

// Builds one AND condition from every combo holding text and runs the lookup only while the key is
// null.
void TObjectPrPostup::Vyhledej() {
  if (!fieldID || !fieldID->isNull()) return;
  String podminky;
  const auto pridej = [&](const TComboContrN* combo, StringView sloupec, bool cislo) {
    // A blank combo adds nothing. Only a document text that is not an integer returns false.
    if (!combo || Prazdny(combo->Text())) return true;
    String hodnota = Trim(combo->Text());
    if (cislo) {
      int32_t n = 0;
      if (!TryStrToInt(hodnota, n)) return false;
      hodnota = IntToStr(n);
    } else {
      hodnota = plgNStr(sloupec == u"Operace" ? ZarovnejText(zrOperace, hodnota) : hodnota);
    }
    podminky += Format(u" AND %s.%s=%s", {HlavniTabulka, sloupec, hodnota});
    return true;
  };
  // && stops at the first false, so an invalid document adds no further conditions.
  const bool platne = pridej(ComboDoklad.get(), u"Doklad", true) && pridej(ComboOperace.get(), u"Operace", false) &&
                      pridej(ComboAlt.get(), u"Alt", false);
  // Nothing typed and nothing invalid: there is nothing to look up.
  if (podminky.empty() && platne) return;  // nothing typed
  TComboContrN* combo = ComboDoklad ? ComboDoklad.get() : ComboOperace.get();
  // An invalid document skips the lookup and goes straight to the pick list.
  if (platne) {
    const String pouzeAktualni = planovany_ ? String() : String(u" AND TabPrPostup.IDOdchylkyDo IS NULL");
    const Shoda shoda = Najdi(FOstrel, Format(u"SELECT TOP 2 ID FROM %s WHERE 1=1%s%s%s",
                                              {HlavniTabulka, pouzeAktualni, podminky, CastPodminky(true)}));
    if (shoda.pocet == 1) {
      PrevezmiRadek(shoda.klic);
      if (combo) PosunPoShode(combo->WinControl());
      return;
    }
  }
  // The list opens on the document column, or on the operation column when there is no document
  // combo.
  if (!UzivatelOdchazi() && combo) Vyber(combo, combo == ComboDoklad.get() ? u"Doklad" : u"Operace");
}

// The browse searches by column sloupec with the typed text as its start. The picked row ID comes
// back in hodnota2 and is taken over through PrevezmiRadek.
void TObjectPrPostup::Vyber(TComboContrN* c, StringView sloupec) {
  if (!c || !fieldID) return;
  const String napsany = c->Text();
  Variant hodnota1(napsany);
  Variant hodnota2;
  const bool jenCteni = c->ReadOnly();
  const bool ok = FOstrel.SelectFromBrowseEx(browse, sloupec, u"ID", hodnota1, hodnota2, Podminka(), TitulekPrenos(),
                                             0, 0, jenCteni, RezimVyberu());
  if (ok && !jenCteni && !Prazdny(Text(hodnota2))) {
    PrevezmiRadek(Text(hodnota2));
    nextControl();
    return;
  }
  c->SetText(napsany);
  VratFokus(c->WinControl());
}

// Slot 2 is null for a planned routing.
std::array<TComboContrN*, 3> TObjectPrPostup::Comba() const {
  return {ComboDoklad.get(), ComboOperace.get(), ComboAlt.get()};
}

bool TObjectPrPostup::dataOK() { return CombaOK(Comba()); }

void TObjectPrPostup::nextControl() { PosunZa(VlastniOvladace()); }

bool TObjectPrPostup::IsRO() { return CombaRO(Comba()); }

// Index 0 is the order id of the last row taken over and index 1 the alternative's value, or Null
// without an alternative holder. Any other index gives 0.
Variant TObjectPrPostup::getData(int32_t index) {
  switch (index) {
    case 0: return Variant(FIDPrikaz);
    case 1: return fieldAlt ? fieldAlt->AsVariant() : Variant::Null();
    default: return Variant(0);
  }
}
