// Look-ups over the prepared definitions and the standard delete script.
#include "definitions/plgVyhledani.h"

#include "core/plgHlasky.h"
#include "core/plgMain.h"
#include "rtl/Format.h"

namespace {

// Message "Záznam je blokován jiným uživatelem - nelze smazat!".
constexpr TplgTxt kTxtZaznamBlokovan = 121;

// Guard at the head of the delete batch. The first %s takes the table name and the second takes
// the message as an N-string literal. A row whose BlokovaniEditoru is set raises severity 16, and
// RETURN then ends the batch before any DELETE runs.
constexpr StringView kCastBlokovani =
    u"IF EXISTS(SELECT*FROM %s WHERE ID=@ID AND BlokovaniEditoru IS NOT NULL)\rBEGIN\rRAISERROR(%s, 16, 1)\rRETURN\rEND\r";
// plgSkriptSmazani fills the first %s with the literal text "%s", so the ID slot survives for the
// caller's own Format. The second %s takes the guard or nothing.
constexpr StringView kHlavicka = u"DECLARE @ID INT\rSET @ID = %s\r%s";
// Slots are the header, the TriggerBeforeDelete script and the table name. @Mazat starts at 1, and
// the DELETE runs only if the script leaves it at 1. An error after the script or after the DELETE
// jumps to CHYBAROLLBACK. COMMIT and ROLLBACK are issued only while @@TRANCOUNT is nonzero.
constexpr StringView kSmazaniSeSkriptem =
    u"%s\rDECLARE @Mazat BIT\rSET @Mazat = 1\rBEGIN TRANSACTION\r%s\rIF @@ERROR <> 0 GOTO CHYBAROLLBACK\rIF @Mazat = 1\rBEGIN\rDELETE %s WHERE ID=@ID\rIF @@ERROR <> 0 GOTO CHYBAROLLBACK\rEND\rIF @@TRANCOUNT <> 0 COMMIT\rRETURN\rCHYBAROLLBACK:\rIF @@TRANCOUNT <> 0 ROLLBACK";
// Plain form: the header, then the DELETE, with no transaction and no @Mazat.
constexpr StringView kProsteSmazani = u"%s\rDELETE %s WHERE ID=@ID";

}  // namespace

// Pass-through to definice.Tabulka; the other look-ups here test its result for nullptr.
const TplgTabulkaDef* plgDefTabulky(const TplgDefinice& definice, TplgTabulka tabulka) {
  return definice.Tabulka(tabulka);
}

String plgJmenoTabulky(const TplgDefinice& definice, TplgTabulka tabulka) {
  const TplgTabulkaDef* def = definice.Tabulka(tabulka);
  // An undefined table gives an empty String rather than failing.
  return def != nullptr ? def->JmenoSys : String();
}

TplgTabulka plgNajdiTabulku(const TplgDefinice& definice, StringView jmeno) {
  // Trim only decides whether the name is blank. The comparison below uses jmeno as given, so "
  // TabX" with a leading space does not match TabX.
  if (Trim(jmeno).empty()) return tZadna;
  // Both bounds are inclusive. Null entries inside the range are skipped, and the lowest matching
  // index wins.
  for (int i = definice.PrvniTabulka(); i <= definice.PosledniTabulka(); ++i) {
    const TplgTabulkaDef* def = definice.Tabulka(i);
    if (def != nullptr && SameText(def->JmenoSys, jmeno)) return static_cast<TplgTabulka>(i);
  }
  return tZadna;
}

TplgBrowse plgPrehledPodleView(const TplgDefinice& definice, StringView jmeno) {
  if (Trim(jmeno).empty()) return bZadny;
  // The scan starts at 1, so index 0 is never tried. Prehled(i) is dereferenced without a test, so
  // every index from 1 to PosledniPrehled must be defined.
  for (int i = 1; i <= definice.PosledniPrehled(); ++i)
    if (SameText(definice.Prehled(i)->JmenoView, jmeno)) return static_cast<TplgBrowse>(i);
  return bZadny;
}

TplgSeznamAtributu plgSeznamAtributu(const TplgDefinice& definice, TplgTabulka tabulka) {
  TplgSeznamAtributu seznam;
  // Because the list is sorted, its order follows the names, not the order of definition. Accept
  // keeps two columns with the same name as separate entries.
  seznam.SetSorted(true);
  seznam.SetDuplicates(TDuplicates::Accept);
  const TplgTabulkaDef* def = definice.Tabulka(tabulka);
  // An undefined table yields the empty list, already set to sorted with duplicates accepted.
  if (def == nullptr) return seznam;
  // Each attached object is the address of the element inside def->Atributy. It stays valid only
  // while those definitions are kept unchanged.
  for (const TplgAtributTabulky& a : def->Atributy) seznam.AddObject(a.JmenoSys, &a);
  return seznam;
}

const TplgAtributTabulky* plgAtributTabulky(const TplgDefinice& definice, TplgTabulka tabulka, StringView jmeno) {
  const TplgTabulkaDef* def = definice.Tabulka(tabulka);
  if (def == nullptr) return nullptr;
  // The walk follows definition order, so among duplicate names the first defined column wins,
  // whatever its place in the sorted list.
  for (const TplgAtributTabulky& a : def->Atributy)
    if (SameText(a.JmenoSys, jmeno)) return &a;
  return nullptr;
}

const TplgAtributTabulky* plgAtributPodleJmena(const TplgDefinice& definice, StringView tabulkaTeckaSloupec) {
  // The split is at the first dot: "TabX.A.B" looks for table TabX and column "A.B".
  const size_t tecka = tabulkaTeckaSloupec.find(u'.');
  if (tecka == StringView::npos) return nullptr;
  const TplgTabulka tabulka = plgNajdiTabulku(definice, tabulkaTeckaSloupec.substr(0, tecka));
  return plgAtributTabulky(definice, tabulka, tabulkaTeckaSloupec.substr(tecka + 1));
}

String plgSkriptSmazani(const TplgDefinice& definice, TplgTabulka tabulka, bool sKontrolouBlokovani) {
  const TplgTabulkaDef* def = definice.Tabulka(tabulka);
  const String jmeno = def != nullptr ? def->JmenoSys : String();
  String blokovani;
  // The guard is added only when it is asked for and the table really has a BlokovaniEditoru
  // column; otherwise blokovani stays empty.
  if (sKontrolouBlokovani && plgAtributTabulky(definice, tabulka, u"BlokovaniEditoru") != nullptr)
    blokovani = Format(kCastBlokovani, {jmeno, plgNStr(plgHlaska(kTxtZaznamBlokovan))});
  // Example: with no guard, hlavicka is "DECLARE @ID INT\rSET @ID = %s\r". A later Format with 42
  // turns the second line into SET @ID = 42.
  const String hlavicka = Format(kHlavicka, {u"%s", blokovani});
  // A non-empty TriggerBeforeDelete selects the transactional form. An empty one, or an undefined
  // table, falls through to the plain DELETE.
  if (def != nullptr && !def->TriggerBeforeDelete.empty())
    return Format(kSmazaniSeSkriptem, {hlavicka, def->TriggerBeforeDelete, jmeno});
  return Format(kProsteSmazani, {hlavicka, jmeno});
}

// --- The process-wide definitions --------------------------------------------------------------

const TplgTabulkaDef* plgDefTabulky(TplgTabulka tabulka) { return plgDefTabulky(plgDefinice(), tabulka); }
// Each of these forwards its arguments unchanged, so its results match the explicit overload of
// the same name above.
String plgJmenoTabulky(TplgTabulka tabulka) { return plgJmenoTabulky(plgDefinice(), tabulka); }
TplgTabulka plgNajdiTabulku(StringView jmeno) { return plgNajdiTabulku(plgDefinice(), jmeno); }
TplgBrowse plgPrehledPodleView(StringView jmeno) { return plgPrehledPodleView(plgDefinice(), jmeno); }
TplgSeznamAtributu plgSeznamAtributu(TplgTabulka tabulka) { return plgSeznamAtributu(plgDefinice(), tabulka); }
const TplgAtributTabulky* plgAtributTabulky(TplgTabulka tabulka, StringView jmeno) {
  return plgAtributTabulky(plgDefinice(), tabulka, jmeno);
}
const TplgAtributTabulky* plgAtributPodleJmena(StringView tabulkaTeckaSloupec) {
  return plgAtributPodleJmena(plgDefinice(), tabulkaTeckaSloupec);
}
String plgSkriptSmazani(TplgTabulka tabulka, bool sKontrolouBlokovani) {
  return plgSkriptSmazani(plgDefinice(), tabulka, sKontrolouBlokovani);
}
