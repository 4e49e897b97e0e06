// The prepared definitions: the working copy of a definition set, its preparation (inheritance,
// standard columns, neutral defaults) and the resolution of its texts.
#include "definitions/plgDefinice.h"


#include "definitions/plgKontrolaDefinic.h"
#include "dispensary/qdDefinice.h"
#include "ostrel/Ostrel.h"
#include "rtl/StringList.h"

namespace {

// Bounds-checked lookup: a negative or past-the-end index gives null. That null is what ends the
// callers' "walk from 1 until nil" loops.
template <class T>
const T* Prvek(std::span<const T> tabulka, int index) {
  if (index < 0 || static_cast<size_t>(index) >= tabulka.size()) return nullptr;
  return &tabulka[static_cast<size_t>(index)];
}

template <class T>
const T* Prvek(const std::vector<T>& tabulka, int index) {
  return Prvek(std::span<const T>(tabulka), index);
}

// Fills an empty (or zero) field from the standard column's value.
template <class T>
void Dopln(T& pole, const T& vychozi) {
  // Compares with the value-initialised T, so empty means an empty string, zero or the
  // enumeration's zero value. A field written on purpose with that value cannot be told apart from
  // an unset one and still takes the standard value.
  if (pole == T{}) pole = vychozi;
}

// Every empty or zero field of the column takes the standard column's value, except the settings
// group; CHECK is a format that receives the column's name.
void DoplnStandardniAtribut(TplgAtributTabulky& a) {
  // The standard column is chosen by the column's own UTyp. Every field is copied only when the
  // column left it empty.
  const TplgAtributTabulky& s = plgStandardniAtribut(a.UTyp).A;
  Dopln(a.JmenoSys, s.JmenoSys);
  Dopln(a.JmenoVerejne, s.JmenoVerejne);
  Dopln(a.JmenoVerejneTxt, s.JmenoVerejneTxt);
  Dopln(a.JmenoVerejneZkr, s.JmenoVerejneZkr);
  Dopln(a.JmenoVerejneZkrTxt, s.JmenoVerejneZkrTxt);
  Dopln(a.Typ, s.Typ);
  Dopln(a.Delka, s.Delka);
  Dopln(a.Pocitany, s.Pocitany);
  Dopln(a.NULL_, s.NULL_);
  Dopln(a.PK_UQ, s.PK_UQ);
  Dopln(a.ForeignKey, s.ForeignKey);
  Dopln(a.ServerDEFAULT, s.ServerDEFAULT);
  if (a.CHECK.empty() && !s.CHECK.empty()) a.CHECK = Format(s.CHECK, {a.JmenoSys});
  Dopln(a.Vyzadovany, s.Vyzadovany);
  Dopln(a.Verejny, s.Verejny);
  Dopln(a.Konverze, s.Konverze);
  Dopln(a.KonverzeTxt, s.KonverzeTxt);
  Dopln(a.SirkaSloupce, s.SirkaSloupce);
  Dopln(a.MaskaDisplay, s.MaskaDisplay);
  if (!a.Sumovat) a.Sumovat = s.Sumovat;
  Dopln(a.Hint, s.Hint);
  Dopln(a.HintTxt, s.HintTxt);
  Dopln(a.DalsiVlastnosti, s.DalsiVlastnosti);
  Dopln(a.OstrelAttr, s.OstrelAttr);
  // Once filled, the column no longer refers to a standard type. Another pass over it would leave
  // it unchanged.
  a.UTyp = plg_utaZadny;
}

void DoplnNeutralniHodnoty(TplgAtributTabulky& a) {
  // Runs after the standard fill, so a standard column's values win over these. Only values still
  // unset end up as NOT NULL, not required and not public.
  if (a.NULL_ == nNic) a.NULL_ = nNOTNULL;
  if (a.Vyzadovany == vDefault) a.Vyzadovany = vFalse;
  if (a.Verejny == vDefault) a.Verejny = vFalse;
}

// A non-zero text number wins over the string.
void DoplnText(String& text, TplgTxt cislo, const TplgZdrojTextu& zdroj) {
  // With number 0 the written string is kept unchanged.
  if (cislo != 0) text = zdroj.Hlaska(cislo);
}

// The public name of the browse whose view is `view`; empty when there is none.
String JmenoPrehleduPodleView(const std::vector<TplgVychoziNastaveniBrowse>& prehledy, StringView view) {
  // Starts at 1 to skip the reserved slot 0. The view name is compared with SameText, and the
  // first match wins.
  for (size_t i = 1; i < prehledy.size(); ++i)
    if (SameText(prehledy[i].JmenoView, view)) return prehledy[i].Jmeno;
  return {};
}

}  // namespace

// Tables are copied into owned objects, and browses, host attributes and links into vectors,
// because preparation and DoplnTexty write into them. Every other table is read straight from the
// spans in sada_. A nil table slot stays nil.
TplgDefinice::TplgDefinice(const TplgSadaDefinic& sada)
    : sada_(sada),
      prehledy_(sada.Prehledy.begin(), sada.Prehledy.end()),
      extAtributy_(sada.ExtAtributy.begin(), sada.ExtAtributy.end()),
      vazby_(sada.Vazby.begin(), sada.Vazby.end()) {
  tabulky_.reserve(sada.Tabulky.size());
  for (const TplgTabulkaDef* t : sada.Tabulky)
    tabulky_.push_back(t != nullptr ? std::make_unique<TplgTabulkaDef>(*t) : nullptr);
}

void TplgDefinice::Kontroluj() {
  // The flag is set before the check runs, so a repeated call does nothing even while the first is
  // still under way.
  if (zkontrolovano_) return;
  zkontrolovano_ = true;
  KontrolaDefinic(sada_);
}

void TplgDefinice::Priprav() {
  if (pripraveno_) return;
  pripraveno_ = true;
  Kontroluj();
  // Ascending order prepares an ancestor before its heir, because plgKontrolaPredka ends the
  // process unless Predek is lower than the heir's index. ZdedAtributy relies on this to copy
  // columns that are already complete.
  for (int i = PrvniTabulka(); i <= PosledniTabulka(); ++i) PripravTabulku(i);
}

void TplgDefinice::PripravTabulku(int index) {
  // Dereferences without a null test. PrvniTabulka skips a nil slot 0, and KontrolaTabulek has
  // already ended the process on any other nil slot.
  TplgTabulkaDef& tabulka = *tabulky_[static_cast<size_t>(index)];
  // Inheritance comes first so that the appended ancestor columns go through the standard fill,
  // the neutral defaults and the column checks like the table's own.
  if (tabulka.Predek != tZadna) ZdedAtributy(tabulka, index);
  // Counts from 1 and is used only to name the column in an error message.
  int poradi = 0;
  for (TplgAtributTabulky& a : tabulka.Atributy) {
    if (a.UTyp != plg_utaZadny) DoplnStandardniAtribut(a);
    DoplnNeutralniHodnoty(a);
    plgKontrolaAtributu(a, tabulka, ++poradi);
  }
  // Runs after inheritance, but plgKontrolaZdedenehoAtributu refuses an inherited ID. A table
  // therefore needs its own ID column unless it carries dtBezID.
  plgKontrolaAtributuID(tabulka, index);
}

// Own columns first, then every ancestor column not excluded, in the ancestor's order. The
// ancestor is complete already: it comes earlier in index order.
void TplgDefinice::ZdedAtributy(TplgTabulkaDef& tabulka, int index) {
  plgKontrolaPredka(tabulka, index);
  const TplgTabulkaDef* predek = Tabulka(tabulka.Predek);
  if (predek == nullptr) return;
  // Exclusions are matched case-sensitively against the ancestor's system column names.
  BasicStringList<int> vyjmute;
  vyjmute.SetSorted(true);
  vyjmute.SetCaseSensitive(true);
  vyjmute.SetText(tabulka.VyjmuteAttrPredka);
  // Without dtDeditOmezeni the inherited columns lose their primary/unique mark, foreign key and
  // CHECK. Only the column shape is inherited.
  const bool omezeni = tabulka.DalsiVlastnosti.Obsahuje(dtDeditOmezeni);
  // Rewrites table-qualified references in computed columns. Example: ancestor "Tab_A", heir
  // "Tab_B": "tab_a.Cena*2" becomes "Tab_B.Cena*2", matched ignoring case.
  const String starePredpona = predek->JmenoSys + u".";
  const String novaPredpona = tabulka.JmenoSys + u".";
  for (const TplgAtributTabulky& zdroj : predek->Atributy) {
    // Excluded columns are skipped before plgKontrolaZdedenehoAtributu. Listing ID or
    // BlokovaniEditoru as excluded is therefore how a heir avoids that fatal check.
    if (vyjmute.IndexOf(zdroj.JmenoSys) >= 0) continue;
    plgKontrolaZdedenehoAtributu(zdroj, tabulka);
    TplgAtributTabulky a = zdroj;
    if (!omezeni) {
      a.PK_UQ = puNic;
      a.ForeignKey.clear();
      a.CHECK.clear();
    }
    if (!a.Pocitany.empty())
      a.Pocitany = StringReplace(a.Pocitany, starePredpona, novaPredpona, ReplaceFlags::All | ReplaceFlags::IgnoreCase);
    tabulka.Atributy.push_back(std::move(a));
  }
}

void TplgDefinice::DoplnTexty(const TplgZdrojTextu& zdroj) {
  // Preparation comes first so that inherited columns exist and receive texts too.
  Priprav();
  for (auto& t : tabulky_) {
    if (t == nullptr) continue;
    DoplnText(t->Jmeno, t->JmenoTxt, zdroj);
    for (TplgAtributTabulky& a : t->Atributy) {
      // Priority: the text number, then the host's caption of OstrelAttr, otherwise the written
      // string stays.
      if (a.JmenoVerejneTxt != 0)
        a.JmenoVerejne = zdroj.Hlaska(a.JmenoVerejneTxt);
      else if (!a.OstrelAttr.empty())
        a.JmenoVerejne = zdroj.PopisAtributu(a.OstrelAttr);
      DoplnText(a.JmenoVerejneZkr, a.JmenoVerejneZkrTxt, zdroj);
      if (a.KonverzeTxt != 0)
        a.Konverze = zdroj.Hlaska(a.KonverzeTxt);
      else if (!a.OstrelAttr.empty())
        a.Konverze = zdroj.KonverzeAtributu(a.OstrelAttr);
      DoplnText(a.Hint, a.HintTxt, zdroj);
    }
  }
  // The browse and link loops start at 1 because slot 0 is the reserved empty entry.
  for (size_t i = 1; i < prehledy_.size(); ++i) {
    TplgVychoziNastaveniBrowse& b = prehledy_[i];
    const TplgVychoziNastaveniBrowse& zapsany = sada_.Prehledy[i];
    // Tests the written name, since b.Jmeno is overwritten here. A "*" browse takes its main
    // table's name, already resolved in this call's language by the loop above.
    if (zapsany.Jmeno == u"*") {
      const TplgTabulkaDef* hlavni = Tabulka(b.HlavniTabulka);
      b.Jmeno = hlavni != nullptr ? hlavni->Jmeno : String();
    } else {
      DoplnText(b.Jmeno, b.JmenoTxt, zdroj);
    }
    plgKontrolaJmenaPrehledu(b);
    DoplnText(b.Pomocnicek, b.PomocnicekTxt, zdroj);
  }
  for (size_t i = 1; i < vazby_.size(); ++i) {
    TplgVztahDef& v = vazby_[i];
    // Whether a name was written is read from the original, because the working copy holds a name
    // derived by an earlier call. Without this, a later language change would keep the old derived
    // name. Example: empty NazevLP and TabPStr "hvw_X" give the name of the browse whose view is
    // hvw_X.
    const TplgVztahDef& zapsana = sada_.Vazby[i];
    if (v.NazevLPTxt != 0)
      v.NazevLP = zdroj.Hlaska(v.NazevLPTxt);
    else if (zapsana.NazevLP.empty())
      v.NazevLP = JmenoPrehleduPodleView(prehledy_, v.TabPStr);
    if (v.NazevPLTxt != 0)
      v.NazevPL = zdroj.Hlaska(v.NazevPLTxt);
    else if (zapsana.NazevPL.empty())
      v.NazevPL = JmenoPrehleduPodleView(prehledy_, v.TabLStr);
    plgKontrolaNazvuVazby(v);
  }
  // Host attributes take only number-to-text resolution; none of them is taken from host captions.
  for (TplgExterniAtribut& a : extAtributy_) {
    DoplnText(a.JmenoVerejne, a.JmenoVerejneTxt, zdroj);
    DoplnText(a.JmenoVerejneZkr, a.JmenoVerejneZkrTxt, zdroj);
    DoplnText(a.Konverze, a.KonverzeTxt, zdroj);
    DoplnText(a.Poznamka, a.PoznamkaTxt, zdroj);
    DoplnText(a.Bublina, a.BublinaTxt, zdroj);
    DoplnText(a.ExtEd_Zalozka, a.ExtEd_ZalozkaTxt, zdroj);
  }
}

// 1 when slot 0 is nil, else 0. With no tables at all it is 0 and PosledniTabulka is -1, so the
// loops do not run.
int TplgDefinice::PrvniTabulka() const { return (!tabulky_.empty() && tabulky_[0] == nullptr) ? 1 : 0; }

const TplgTabulkaDef* TplgDefinice::Tabulka(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= tabulky_.size()) return nullptr;
  return tabulky_[static_cast<size_t>(index)].get();
}

// The writable twin of Tabulka, with the same range rule.
TplgTabulkaDef* TplgDefinice::TabulkaKDoplneni(int index) {
  if (index < 0 || static_cast<size_t>(index) >= tabulky_.size()) return nullptr;
  return tabulky_[static_cast<size_t>(index)].get();
}

// Browses, host attributes and links are read from the working copies with resolved texts; the
// other accessors read the written spans.
const TplgVychoziNastaveniBrowse* TplgDefinice::Prehled(int index) const { return Prvek(prehledy_, index); }
const TplgSoudekDef* TplgDefinice::Soudek(int index) const { return Prvek(sada_.Soudky, index); }
const TplgExtAkceDef* TplgDefinice::ExtAkce(int index) const { return Prvek(sada_.ExtAkce, index); }
const TplgExterniAtribut* TplgDefinice::ExtAtribut(int index) const { return Prvek(extAtributy_, index); }
const TplgExterniTrigger* TplgDefinice::ExtTrigger(int index) const { return Prvek(sada_.ExtTriggery, index); }
const TplgVztahDef* TplgDefinice::Vazba(int index) const { return Prvek(vazby_, index); }
const TplgZmenovySkript* TplgDefinice::ZmenovySkript(int index) const { return Prvek(sada_.ZmenoveSkripty, index); }
const TplgUlozenaProcedura* TplgDefinice::Procedura(int index) const { return Prvek(sada_.Procedury, index); }
const TplgUzivatelskaFunkce* TplgDefinice::Funkce(int index) const { return Prvek(sada_.Funkce, index); }

// --- Production -------------------------------------------------------------------------------

namespace {

// Messages in the user's language; host captions through the session when there is one.
class ZdrojTextuOstrelu : public TplgZdrojTextu {
 public:
  // The session is not owned and must outlive this object. The callers below build it as a
  // temporary that ends with the DoplnTexty call.
  explicit ZdrojTextuOstrelu(const Ostrel* session) : session_(session) {}
  String Hlaska(TplgTxt index) const override { return plgHlaska(index); }
  String PopisAtributu(StringView sloupec) const override {
    return session_ != nullptr ? session_->GetAttributeCaption(sloupec) : String();
  }
  String KonverzeAtributu(StringView sloupec) const override {
    return session_ != nullptr ? session_->GetAttributeConversion(sloupec) : String();
  }

 private:
  const Ostrel* session_;
};

}  // namespace

TplgDefinice& plgDefinice() {
  // Built on the first call from qdSadaDefinic and kept until the process ends.
  static TplgDefinice definice(qdSadaDefinic());
  return definice;
}

void KontrolaDefinic() { plgDefinice().Kontroluj(); }

void PripravDefinice() { plgDefinice().Priprav(); }

void DoplnTexty(const Ostrel& session) { plgDefinice().DoplnTexty(ZdrojTextuOstrelu(&session)); }

// Without a session, host captions and conversions come back empty. A column with OstrelAttr and
// no text number then gets an empty public name and conversion.
void DoplnTexty() { plgDefinice().DoplnTexty(ZdrojTextuOstrelu(nullptr)); }
