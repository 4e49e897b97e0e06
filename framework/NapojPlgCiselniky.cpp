// NapojPlgCiselniky: the code lists of the host that bindings choose from, and their constructors.
#include "framework/NapojPlgCiselniky.h"

#include <array>

namespace {

// One combo of a code list: the column it shows and searches, and how typed text is normalised.
struct TplgSloupecComba {
  // Name of the column of the code list that this combo shows and that the lookup of typed text
  // compares against; left empty in the slots a list does not use, where the constructors also
  // pass a null control, so AddCombo ignores the pair.
  StringView sloupec{};
  // Normalisation mode handed to AddCombo together with the column; zrNic is what every slot a
  // list leaves out gets through value-initialisation.
  TZarovnani zarovnani = zrNic;
};

// A code list: its table, key column, the columns of its combos, read-only edits and labels, and
// its series (table, host browse of the series pick, series column when not combo 1's).
struct TplgCiselnik {
  // Table of the code list; CreateDB and CreateFR pass it to Dokonci, which stores it as the
  // binding's HlavniTabulka.
  StringView tabulka{};
  // Key column that the record stores; Dokonci keeps it as SysNazevKey and sets KeyIsInt only when
  // it is named ID in any case. So kCisOrg (ID) sends a key such as 42 as an integer and refuses a
  // non-number with EConvertError, while kStrom (Cislo) sends its key as an N-quoted text.
  StringView klic{};
  // Combo columns by slot, paired index for index with TplgOvladace::comba by Sestav; slots a list
  // does not name stay empty.
  std::array<TplgSloupecComba, 3> comba{};
  // Columns of the read-only edits; only kCKoop, kCisZam, kPrikaz and kCisKOs name one.
  std::array<StringView, 3> edity{};
  // Columns of the labels; only kKmenZbozi and kCisOPN name one.
  std::array<StringView, 3> popisky{};
  // Table of the series; when it is not empty, Sestav turns combo 1 into a series combo, and when
  // it is empty the list has no series at all.
  StringView radaTabulka{};
  // Host browse of the series pick, passed on to SetCombo1AsRada; every list here that names a
  // series table also gives a nonzero one.
  int32_t radaBrowse = 0;
  // Series column when it differs from combo 1's column; empty means combo 1's column is used.
  // Only kCPraco sets it, because its combo 1 column IDTabStrom does not exist in its series table
  // TabStrom, which is searched by Cislo.
  StringView radaSloupec{};
};

// The controls a constructor was given, in the code list's order.
struct TplgOvladace {
  // Controls a constructor was given, one per combo column; braces that list fewer leave the rest
  // null.
  std::array<TControl*, 3> comba{};
  // Read-only edits, indexed like TplgCiselnik::edity.
  std::array<TControl*, 3> edity{};
  // Labels, indexed like TplgCiselnik::popisky.
  std::array<TControl*, 3> popisky{};
};

// Organisations: integer key ID; combo 1 takes the number (zrNumber) and combo 2 the company name;
// no series.
constexpr TplgCiselnik kCisOrg{
    .tabulka = u"TabCisOrg", .klic = u"ID", .comba = {{{u"CisloOrg", zrNumber}, {u"Firma", zrNic}}}};
// Cost centres keyed by their own text column Cislo, which combo 1 also shows, so the value the
// user types is itself the key sent as an N-quoted literal.
constexpr TplgCiselnik kStrom{
    .tabulka = u"TabStrom", .klic = u"Cislo", .comba = {{{u"Cislo", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Employees: number and surname are searched in combos, while the first name is only shown in a
// read-only edit.
constexpr TplgCiselnik kCisZam{.tabulka = u"TabCisZam",
                               .klic = u"ID",
                               .comba = {{{u"Cislo", zrNumber}, {u"Prijmeni", zrNic}}},
                               .edity = {u"Jmeno"}};
// Goods: three combos, with SkupZbo in combo 1 serving as the series in TabSkupinyZbozi (matched
// by SkupZbo, since radaSloupec is empty) and the unit of MJEvidence in a label; only the
// TObjNapojKmenZbozi constructors use it.
constexpr TplgCiselnik kKmenZbozi{.tabulka = u"TabKmenZbozi",
                                  .klic = u"ID",
                                  .comba = {{{u"SkupZbo", zrTrimOnly}, {u"RegCis", zrRegCis}, {u"Nazev1", zrNic}}},
                                  .popisky = {u"MJEvidence"},
                                  .radaTabulka = u"TabSkupinyZbozi",
                                  .radaBrowse = 15};
// Document categories: trimmed category code and name.
constexpr TplgCiselnik kKatVyrDokum{
    .tabulka = u"TabKatVyrDokum", .klic = u"ID", .comba = {{{u"Kategorie", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Key and sole combo are the same text column Operace, normalised by zrOperace.
constexpr TplgCiselnik kPostuptext{.tabulka = u"TabPostup", .klic = u"Operace", .comba = {{{u"Operace", zrOperace}}}};
// Orders: trimmed order number and name, integer key ID.
constexpr TplgCiselnik kZakazka{
    .tabulka = u"TabZakazka", .klic = u"ID", .comba = {{{u"CisloZakazky", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Same shape as kZakazka, but its constructors build a TObjNapojZakazModif.
constexpr TplgCiselnik kZakazModif{
    .tabulka = u"TabZakazModif", .klic = u"ID", .comba = {{{u"Kod", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Tariffs: trimmed tariff code and name.
constexpr TplgCiselnik kTarH{
    .tabulka = u"TabTarH", .klic = u"ID", .comba = {{{u"Tarif", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Series table TabRadyCKoop (matched by combo 1's Rada column); the code in combo 2, the name in
// combo 3 and KodMJ in a read-only edit.
constexpr TplgCiselnik kCKoop{.tabulka = u"TabCKoop",
                              .klic = u"ID",
                              .comba = {{{u"Rada", zrTrimOnly}, {u"Kod", zrTrimOnly}, {u"Nazev", zrNic}}},
                              .edity = {u"KodMJ"},
                              .radaTabulka = u"TabRadyCKoop",
                              .radaBrowse = 11149};
// Workplaces: combo 1 (IDTabStrom) is a series looked up in TabStrom by its Cislo column, which is
// why radaSloupec is set.
constexpr TplgCiselnik kCPraco{.tabulka = u"TabCPraco",
                               .klic = u"ID",
                               .comba = {{{u"IDTabStrom", zrTrimOnly}, {u"Pracoviste", zrTrimOnly}, {u"Nazev", zrNic}}},
                               .radaTabulka = u"TabStrom",
                               .radaBrowse = 11006,
                               .radaSloupec = u"Cislo"};
// Shifts: trimmed code and name.
constexpr TplgCiselnik kCSmeny{
    .tabulka = u"TabCSmeny", .klic = u"ID", .comba = {{{u"Kod", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Production orders: series Rada in TabRadyPrikazu, then the order number (zrNumber); the unit of
// EvidJednotka goes into a read-only edit.
constexpr TplgCiselnik kPrikaz{.tabulka = u"TabPrikaz",
                               .klic = u"ID",
                               .comba = {{{u"Rada", zrTrimOnly}, {u"Prikaz", zrNumber}}},
                               .edity = {u"EvidJednotka"},
                               .radaTabulka = u"TabRadyPrikazu",
                               .radaBrowse = 11089};
// Faults keyed by their text code Kod, so the record stores the code itself.
constexpr TplgCiselnik kCZavadKod{
    .tabulka = u"TabCZavad", .klic = u"Kod", .comba = {{{u"Kod", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Same table and combos as kCZavadKod, but the record stores the integer ID instead of the code.
constexpr TplgCiselnik kCZavadID{
    .tabulka = u"TabCZavad", .klic = u"ID", .comba = {{{u"Kod", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Changes: a series in TabRadyZmen, the change number and a proposal column; the constructors hand
// it a fixed series condition.
constexpr TplgCiselnik kCZmeny{.tabulka = u"TabCZmeny",
                               .klic = u"ID",
                               .comba = {{{u"Rada", zrTrimOnly}, {u"CisZmeny", zrTrimOnly}, {u"Navrh", zrNic}}},
                               .radaTabulka = u"TabRadyZmen",
                               .radaBrowse = 11085};
// Key CenovaUroven is not named ID, so KeyIsInt stays false and the key goes to SQL as an N-quoted
// text even though the combo normalises it with zrNumber.
constexpr TplgCiselnik kCisNC{
    .tabulka = u"TabCisNC", .klic = u"CenovaUroven", .comba = {{{u"CenovaUroven", zrNumber}, {u"Nazev", zrNic}}}};
// Same case as kCisNC: a numeric combo on Cislo, but the key is treated as text because only a
// column named ID counts as an integer key.
constexpr TplgCiselnik kTypPostup{.tabulka = u"TabTypPostup", .klic = u"Cislo", .comba = {{{u"Cislo", zrNumber}}}};
// A single combo with the role name, while the record stores the integer ID of the row found.
constexpr TplgCiselnik kSchvalRole{
    .tabulka = u"TabSchvalovaciRole", .klic = u"ID", .comba = {{{u"JmenoRole", zrTrimOnly}}}};
// Plan groups keyed by their text Skupina, which combo 1 shows.
constexpr TplgCiselnik kSkPlanu{
    .tabulka = u"TabSkPlanu", .klic = u"Skupina", .comba = {{{u"Skupina", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Bar code as key and as its only combo, passed to AddCombo with zrNic.
constexpr TplgCiselnik kBarCodeZbo{.tabulka = u"TabBarCodeZbo", .klic = u"BarCode", .comba = {{{u"BarCode", zrNic}}}};
// Change series as a code list of its own, the same table that kCZmeny uses as its series.
constexpr TplgCiselnik kRadyZmen{
    .tabulka = u"TabRadyZmen", .klic = u"Rada", .comba = {{{u"Rada", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Series of order modifications, keyed by their text Rada.
constexpr TplgCiselnik kRadyZakazModif{
    .tabulka = u"TabRadyZakazModif", .klic = u"Rada", .comba = {{{u"Rada", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Series of production orders, the table kPrikaz restricts by.
constexpr TplgCiselnik kRadyPrikazu{
    .tabulka = u"TabRadyPrikazu", .klic = u"Rada", .comba = {{{u"Rada", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Series of plans, keyed by Rada.
constexpr TplgCiselnik kRadyPlanu{
    .tabulka = u"TabRadyPlanu", .klic = u"Rada", .comba = {{{u"Rada", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Deviations: series TabRadyOdchylek, deviation code and name.
constexpr TplgCiselnik kCOdchylek{.tabulka = u"TabCOdchylek",
                                  .klic = u"ID",
                                  .comba = {{{u"Rada", zrTrimOnly}, {u"Odchylka", zrTrimOnly}, {u"Nazev", zrNic}}},
                                  .radaTabulka = u"TabRadyOdchylek",
                                  .radaBrowse = 11097};
// Goods groups keyed by SkupZbo, the same table kKmenZbozi uses for its series.
constexpr TplgCiselnik kSkupZbo{
    .tabulka = u"TabSkupinyZbozi", .klic = u"SkupZbo", .comba = {{{u"SkupZbo", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Series of deviations as a list of its own, for kCOdchylek's series table.
constexpr TplgCiselnik kRadyOdchylek{
    .tabulka = u"TabRadyOdchylek", .klic = u"Rada", .comba = {{{u"Rada", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Wage types: trimmed number and name, integer key.
constexpr TplgCiselnik kCisMzSl{
    .tabulka = u"TabCisMzSl", .klic = u"ID", .comba = {{{u"CisloMzSl", zrTrimOnly}, {u"NazevMS", zrNic}}}};
// Here KodMJ is shown in a label, not in a read-only edit as kCKoop does.
constexpr TplgCiselnik kCisOPN{.tabulka = u"TabCisOPN",
                               .klic = u"ID",
                               .comba = {{{u"Kod", zrTrimOnly}, {u"Nazev", zrNic}}},
                               .popisky = {u"KodMJ"}};
// Property cards: trimmed number and first name line.
constexpr TplgCiselnik kMaKar{
    .tabulka = u"TabMaKar", .klic = u"ID", .comba = {{{u"CisloMaj", zrTrimOnly}, {u"Nazev1", zrNic}}}};
// Currencies: a single combo on the text key Kod.
constexpr TplgCiselnik kMeny{.tabulka = u"TabKodMen", .klic = u"Kod", .comba = {{{u"Kod", zrTrimOnly}}}};
// Units: trimmed code and name, keyed by the code.
constexpr TplgCiselnik kMJ{.tabulka = u"TabMJ", .klic = u"Kod", .comba = {{{u"Kod", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Series of the objects that kKoopObj restricts by.
constexpr TplgCiselnik kRadyKoopObj{
    .tabulka = u"TabRadyKoopObj", .klic = u"Rada", .comba = {{{u"Rada", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Objects: series Rada in TabRadyKoopObj, then a numeric Cislo.
constexpr TplgCiselnik kKoopObj{.tabulka = u"TabKoopObj",
                                .klic = u"ID",
                                .comba = {{{u"Rada", zrTrimOnly}, {u"Cislo", zrNumber}}},
                                .radaTabulka = u"TabRadyKoopObj",
                                .radaBrowse = 11142};
// A single numeric combo on Polozka; the list carries no series, so only the form's conditions
// narrow the rows the lookup sees.
constexpr TplgCiselnik kPolKoopObj{.tabulka = u"TabPolKoopObj", .klic = u"ID", .comba = {{{u"Polozka", zrNumber}}}};
// The series table of kCKoop as a code list keyed by Rada.
constexpr TplgCiselnik kRadyCKoop{
    .tabulka = u"TabRadyCKoop", .klic = u"Rada", .comba = {{{u"Rada", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Trimmed code and name, integer key ID.
constexpr TplgCiselnik kCisObr{
    .tabulka = u"TabCisObr", .klic = u"ID", .comba = {{{u"Kod", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Variants: series TabRadyVariant, code and name.
constexpr TplgCiselnik kCVariant{.tabulka = u"TabCVariant",
                                 .klic = u"ID",
                                 .comba = {{{u"Rada", zrTrimOnly}, {u"Kod", zrTrimOnly}, {u"Nazev", zrNic}}},
                                 .radaTabulka = u"TabRadyVariant",
                                 .radaBrowse = 11160};
// Variant series keyed by Rada.
constexpr TplgCiselnik kRadyVariant{
    .tabulka = u"TabRadyVariant", .klic = u"Rada", .comba = {{{u"Rada", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Calendars: trimmed designation and name.
constexpr TplgCiselnik kPlanKalend{
    .tabulka = u"TabPlanKalendare", .klic = u"ID", .comba = {{{u"Oznaceni", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Combo 1 is the ID column itself (zrNumber), so the typed number is the very key looked up.
constexpr TplgCiselnik kPlanPrikaz{.tabulka = u"TabPlanPrikaz", .klic = u"ID", .comba = {{{u"ID", zrNumber}}}};
// Machines: trimmed code and name.
constexpr TplgCiselnik kCisStroju{
    .tabulka = u"TabCisStroju", .klic = u"ID", .comba = {{{u"Kod", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Consumption formulas: trimmed code and name.
constexpr TplgCiselnik kCVzorcuSpotMat{
    .tabulka = u"TabCVzorcuSpotMat", .klic = u"ID", .comba = {{{u"Kod", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Serial numbers searched with zrNic, unlike TabVyrCisPrikaz's, which are trimmed.
constexpr TplgCiselnik kVyrCisPrKV{.tabulka = u"TabVyrCisPrKV", .klic = u"ID", .comba = {{{u"VyrCislo", zrNic}}}};
// Serial numbers of orders with the integer ID as key.
constexpr TplgCiselnik kVyrCisPrikazID{
    .tabulka = u"TabVyrCisPrikaz", .klic = u"ID", .comba = {{{u"VyrCislo", zrTrimOnly}}}};
// Same table and combo as kVyrCisPrikazID, but the record stores the serial number text.
constexpr TplgCiselnik kVyrCisPrikazVyrCislo{
    .tabulka = u"TabVyrCisPrikaz", .klic = u"VyrCislo", .comba = {{{u"VyrCislo", zrTrimOnly}}}};
// One trimmed combo on Nazev1, integer key.
constexpr TplgCiselnik kVyrCS{.tabulka = u"TabVyrCS", .klic = u"ID", .comba = {{{u"Nazev1", zrTrimOnly}}}};
// Professions: trimmed code and name.
constexpr TplgCiselnik kVyrProfese{
    .tabulka = u"TabVyrProfese", .klic = u"ID", .comba = {{{u"Profese", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Document kinds keyed by their text RadaDokladu, the only combo.
constexpr TplgCiselnik kDruhDZ{
    .tabulka = u"TabDruhDokZbo", .klic = u"RadaDokladu", .comba = {{{u"RadaDokladu", zrTrimOnly}}}};
// Calculation templates: trimmed code and name.
constexpr TplgCiselnik kCKalkVzor{
    .tabulka = u"TabCKalkVzor", .klic = u"ID", .comba = {{{u"Kod", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Like kFormDef, combo 1 shows the integer key ID itself and combo 2 the name.
constexpr TplgCiselnik kUKod{.tabulka = u"TabUKod", .klic = u"ID", .comba = {{{u"ID", zrNumber}, {u"Nazev", zrNic}}}};
// Locations: trimmed code and name.
constexpr TplgCiselnik kUmisteni{
    .tabulka = u"TabUmisteni", .klic = u"ID", .comba = {{{u"Kod", zrTrimOnly}, {u"Nazev", zrNic}}}};
// VAT numbers as text keys in a single combo.
constexpr TplgCiselnik kDICOrg{.tabulka = u"TabDICOrg", .klic = u"DIC", .comba = {{{u"DIC", zrTrimOnly}}}};
// Payment forms keyed by their own text.
constexpr TplgCiselnik kFormaUhrady{
    .tabulka = u"TabFormaUhrady", .klic = u"FormaUhrady", .comba = {{{u"FormaUhrady", zrTrimOnly}}}};
// Transport forms keyed by their own text.
constexpr TplgCiselnik kFormaDopravy{
    .tabulka = u"TabFormaDopravy", .klic = u"FormaDopravy", .comba = {{{u"FormaDopravy", zrTrimOnly}}}};
// Same shape as kCisZam: number and surname combos, the first name in a read-only edit.
constexpr TplgCiselnik kCisKOs{.tabulka = u"TabCisKOs",
                               .klic = u"ID",
                               .comba = {{{u"Cislo", zrNumber}, {u"Prijmeni", zrNic}}},
                               .edity = {u"Jmeno"}};
// Goods documents found by their pairing mark, which need not be the stored key; the record stores
// the integer ID.
constexpr TplgCiselnik kDokZboParZnak{
    .tabulka = u"TabDokladyZbozi", .klic = u"ID", .comba = {{{u"ParovaciZnak", zrTrimOnly}}}};
// Cost circles: a trimmed Cislo and a name, with the integer ID as key, not Cislo.
constexpr TplgCiselnik kNOkruh{
    .tabulka = u"TabNakladovyOkruh", .klic = u"ID", .comba = {{{u"Cislo", zrTrimOnly}, {u"Nazev", zrNic}}}};
// Form definitions: combo 1 is the ID itself (zrNumber), combo 2 the name.
constexpr TplgCiselnik kFormDef{
    .tabulka = u"TabFormDef", .klic = u"ID", .comba = {{{u"ID", zrNumber}, {u"Nazev", zrNic}}}};

// Binds the controls to the code list's columns, then the series when its combo is given.
template <class T>
T* Sestav(T* n, const TplgCiselnik& c, const TplgOvladace& o, StringView radaWhereSys = {},
          std::function<String()> radaGetWhereSys = {}) {
  // Each slot i pairs control comba[i] with column comba[i]; AddCombo ignores null controls, so a
  // list with one column adds one combo, and because each Add fills the first free slot, the
  // controls given keep their own columns.
  for (size_t i = 0; i < 3; ++i) n->AddCombo(o.comba[i], c.comba[i].sloupec, c.comba[i].zarovnani);
  // Null edits are skipped the same way, so lists without edits add none.
  for (size_t i = 0; i < 3; ++i) n->AddROEdit(o.edity[i], c.edity[i]);
  // Labels run after the combos and edits; null entries add nothing.
  for (size_t i = 0; i < 3; ++i) n->AddLabel(o.popisky[i], c.popisky[i]);
  // SetCombo1AsRada works on slot 0. Were the first control null, the next given combo would
  // occupy slot 0 with a non-series column, so the series is set only when combo 1 was really
  // passed: napoj_CKoopDB without Rada gets no series.
  if (!c.radaTabulka.empty() && o.comba[0])
    n->SetCombo1AsRada(c.radaTabulka, c.radaBrowse, radaWhereSys, c.radaSloupec, std::move(radaGetWhereSys));
  // Returns the same pointer so the constructors can return it directly; the registry already owns
  // it, since CreateDB and CreateFR added it before Sestav ran.
  return n;
}

// Hands a special member to the registry with its conditions and its key.
template <class T>
T* Zaregistruj(TNapoj& napoj, std::unique_ptr<T> n, const TplgNapojeni& p, TplgKlicDB k) {
  // The browse, conditions and caption go in first; the later update needs only the key holder.
  n->NastavNapojeni(p);
  // The DB key holder is built on k's column and data source with k's change callback moved in,
  // and the binding owns it.
  n->SetFieldID(nullptr, std::make_unique<TLocalField>(k.field_Name, k.DataSource, std::move(k.procZmena)));
  // Re-reads the key once the holder exists; unlike Dokonci, no table, key column, KeyIsInt or
  // Inicializace are set, since these classes fix their own table.
  n->update(false);
  // The pointer is taken before the move leaves n empty.
  T* hotovy = n.get();
  // From here the registry owns the binding; the returned pointer stays valid until ClearSeznam
  // runs or the registry is freed.
  napoj.Add(std::move(n));
  return hotovy;
}

// The overload for a form's own holder, picked by the type of k; k arrives by value because
// TplgKlicFr holds a unique_ptr and can only be moved.
template <class T>
T* Zaregistruj(TNapoj& napoj, std::unique_ptr<T> n, const TplgNapojeni& p, TplgKlicFr k) {
  n->NastavNapojeni(p);
  // The form's holder is only referred to, so it has to outlive the binding; a holder passed in
  // vlastni is taken over instead.
  TLocalField* field = k.fieldID;
  // SetFieldID must come before update, which reads the key from this holder.
  n->SetFieldID(field, std::move(k.vlastni));
  // Fills the binding from the key already in the form's holder before it joins the registry.
  n->update(false);
  T* hotovy = n.get();
  napoj.Add(std::move(n));
  return hotovy;
}

// The form named in p wins; otherwise the registry's form, the same choice CreateDB and CreateFR
// make.
TCustomForm* Formular(TNapoj& napoj, const TplgNapojeni& p) { return p.form ? p.form : napoj.form; }

}  // namespace

// CreateDB builds the binding with a key holder on k's column, reads the key, runs Inicializace
// and registers it; Sestav then attaches the number and company combos. k is moved because it
// carries the change callback.
TObjNapojStandard* napoj_CisOrgDB(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloOrg, TControl* Firma,
                                  TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCisOrg.tabulka, kCisOrg.klic, std::move(k)),
                kCisOrg, {{CisloOrg, Firma}, {}, {}});
}

// The key is the form's holder k.fieldID, or the one handed over in k.vlastni; k must be moved
// because TplgKlicFr cannot be copied.
TObjNapojStandard* napoj_CisOrgFr(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloOrg, TControl* Firma,
                                  TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCisOrg.tabulka, kCisOrg.klic, std::move(k)),
                kCisOrg, {{CisloOrg, Firma}, {}, {}});
}

// Cislo becomes combo 1 holding the text key itself, Nazev combo 2.
TObjNapojStandard* napoj_StromDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Nazev, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kStrom.tabulka, kStrom.klic, std::move(k)),
                kStrom, {{Cislo, Nazev}, {}, {}});
}

// The same cost centre binding on a holder of the form.
TObjNapojStandard* napoj_StromFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Nazev, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kStrom.tabulka, kStrom.klic, std::move(k)),
                kStrom, {{Cislo, Nazev}, {}, {}});
}

// Jmeno is bound as a read-only edit, so the user can only see the first name, not search by it.
TObjNapojStandard* napoj_CisZamDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Prijmeni,
                                  TControl* Jmeno, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCisZam.tabulka, kCisZam.klic, std::move(k)),
                kCisZam, {{Cislo, Prijmeni}, {Jmeno}, {}});
}

// As napoj_CisZamDB, with the key in a holder of the form.
TObjNapojStandard* napoj_CisZamFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Prijmeni,
                                  TControl* Jmeno, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCisZam.tabulka, kCisZam.klic, std::move(k)),
                kCisZam, {{Cislo, Prijmeni}, {Jmeno}, {}});
}

// The template argument makes Dokonci run the goods class's Inicializace and makes Sestav return
// the derived type, which PripojVarianty needs.
TObjNapojKmenZbozi* napoj_KmenZboziDB(TNapoj& napoj, const TplgNapojeni& p, TControl* SkupZbo, TControl* RegCis,
                                      TControl* Nazev1, TControl* MJEvidence, TplgKlicDB k, TButton* BtnZmenaVari,
                                      TJakZobrazitVarianty zobrazitVarianty) {
  // MJEvidence goes into the label slot; SkupZbo, given as combo 1, becomes the series.
  auto* n = Sestav(
      TObjNapojStandard::CreateDB<TObjNapojKmenZbozi>(napoj, p, kKmenZbozi.tabulka, kKmenZbozi.klic, std::move(k)),
      kKmenZbozi, {{SkupZbo, RegCis, Nazev1}, {}, {MJEvidence}});
  // Must follow Sestav: PripojVarianty puts its menu on the combos, which exist only once Sestav
  // has added them. BtnZmenaVari may be null.
  n->PripojVarianty(BtnZmenaVari, zobrazitVarianty);
  return n;
}

// The goods binding on a holder of the form, built in the same order.
TObjNapojKmenZbozi* napoj_KmenZboziFr(TNapoj& napoj, const TplgNapojeni& p, TControl* SkupZbo, TControl* RegCis,
                                      TControl* Nazev1, TControl* MJEvidence, TplgKlicFr k, TButton* BtnZmenaVari,
                                      TJakZobrazitVarianty zobrazitVarianty) {
  auto* n = Sestav(
      TObjNapojStandard::CreateFR<TObjNapojKmenZbozi>(napoj, p, kKmenZbozi.tabulka, kKmenZbozi.klic, std::move(k)),
      kKmenZbozi, {{SkupZbo, RegCis, Nazev1}, {}, {MJEvidence}});
  // The variant menu again comes after the combos are in place.
  n->PripojVarianty(BtnZmenaVari, zobrazitVarianty);
  return n;
}

// Category and name combos, integer key.
TObjNapojStandard* napoj_KatVyrDokumDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kategorie, TControl* Nazev,
                                       TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kKatVyrDokum.tabulka, kKatVyrDokum.klic, std::move(k)),
      kKatVyrDokum, {{Kategorie, Nazev}, {}, {}});
}

// As napoj_KatVyrDokumDB, with the key in a holder of the form.
TObjNapojStandard* napoj_KatVyrDokumFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kategorie, TControl* Nazev,
                                       TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kKatVyrDokum.tabulka, kKatVyrDokum.klic, std::move(k)),
      kKatVyrDokum, {{Kategorie, Nazev}, {}, {}});
}

// One combo that holds the text key Operace itself.
TObjNapojStandard* napoj_Postup_textDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Operace, TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kPostuptext.tabulka, kPostuptext.klic, std::move(k)),
      kPostuptext, {{Operace}, {}, {}});
}

// As napoj_Postup_textDB, with the key in a holder of the form.
TObjNapojStandard* napoj_Postup_textFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Operace, TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kPostuptext.tabulka, kPostuptext.klic, std::move(k)),
      kPostuptext, {{Operace}, {}, {}});
}

// Order number and name combos over the integer key ID.
TObjNapojStandard* napoj_ZakazkaDB(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloZakazky, TControl* Nazev,
                                   TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kZakazka.tabulka, kZakazka.klic, std::move(k)),
                kZakazka, {{CisloZakazky, Nazev}, {}, {}});
}

// As napoj_ZakazkaDB, with the key in a holder of the form.
TObjNapojStandard* napoj_ZakazkaFr(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloZakazky, TControl* Nazev,
                                   TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kZakazka.tabulka, kZakazka.klic, std::move(k)),
                kZakazka, {{CisloZakazky, Nazev}, {}, {}});
}

// Built as TObjNapojZakazModif and returned through its base pointer.
TObjNapojStandard* napoj_ZakazModifDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                      TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojZakazModif>(napoj, p, kZakazModif.tabulka, kZakazModif.klic, std::move(k)),
      kZakazModif, {{Kod, Nazev}, {}, {}});
}

// As napoj_ZakazModifDB, with the key in a holder of the form.
TObjNapojStandard* napoj_ZakazModifFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                      TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojZakazModif>(napoj, p, kZakazModif.tabulka, kZakazModif.klic, std::move(k)),
      kZakazModif, {{Kod, Nazev}, {}, {}});
}

// Tariff code and name combos.
TObjNapojStandard* napoj_TarHDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Tarif, TControl* Nazev, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kTarH.tabulka, kTarH.klic, std::move(k)),
                kTarH, {{Tarif, Nazev}, {}, {}});
}

// As napoj_TarHDB, with the key in a holder of the form.
TObjNapojStandard* napoj_TarHFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Tarif, TControl* Nazev, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kTarH.tabulka, kTarH.klic, std::move(k)),
                kTarH, {{Tarif, Nazev}, {}, {}});
}

// Rada becomes the series combo, Kod and Nazev the next slots, and KodMJ a read-only edit.
TObjNapojStandard* napoj_CKoopDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Kod, TControl* Nazev,
                                 TControl* KodMJ, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCKoop.tabulka, kCKoop.klic, std::move(k)),
                kCKoop, {{Rada, Kod, Nazev}, {KodMJ}, {}});
}

// As napoj_CKoopDB, with the key in a holder of the form; the series pick gets no condition of its
// own.
TObjNapojStandard* napoj_CKoopFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Kod, TControl* Nazev,
                                 TControl* KodMJ, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCKoop.tabulka, kCKoop.klic, std::move(k)),
                kCKoop, {{Rada, Kod, Nazev}, {KodMJ}, {}});
}

// The only constructor that hands Sestav a series condition callback (the fixed series condition
// stays empty); it is evaluated when the series is looked up or picked.
TObjNapojStandard* napoj_CPracoDB(TNapoj& napoj, const TplgNapojeni& p, TControl* IDTabStrom, TControl* Pracoviste,
                                  TControl* Nazev, TplgKlicDB k, std::function<String()> Rada_GetWhereSys) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCPraco.tabulka, kCPraco.klic, std::move(k)),
                kCPraco, {{IDTabStrom, Pracoviste, Nazev}, {}, {}}, {}, std::move(Rada_GetWhereSys));
}

// Unlike the DB variant, this one takes no series callback, so the series lookup runs under no
// form condition.
TObjNapojStandard* napoj_CPracoFr(TNapoj& napoj, const TplgNapojeni& p, TControl* IDTabStrom, TControl* Pracoviste,
                                  TControl* Nazev, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCPraco.tabulka, kCPraco.klic, std::move(k)),
                kCPraco, {{IDTabStrom, Pracoviste, Nazev}, {}, {}});
}

// Shift code and name combos.
TObjNapojStandard* napoj_CSmenyDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCSmeny.tabulka, kCSmeny.klic, std::move(k)),
                kCSmeny, {{Kod, Nazev}, {}, {}});
}

// As napoj_CSmenyDB, with the key in a holder of the form.
TObjNapojStandard* napoj_CSmenyFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCSmeny.tabulka, kCSmeny.klic, std::move(k)),
                kCSmeny, {{Kod, Nazev}, {}, {}});
}

// Rada is the series in TabRadyPrikazu, Prikaz the order number, and EvidJednotka a read-only
// edit.
TObjNapojStandard* napoj_PrikazDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Prikaz,
                                  TControl* EvidJednotka, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kPrikaz.tabulka, kPrikaz.klic, std::move(k)),
                kPrikaz, {{Rada, Prikaz}, {EvidJednotka}, {}});
}

// As napoj_PrikazDB, with the key in a holder of the form.
TObjNapojStandard* napoj_PrikazFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Prikaz,
                                  TControl* EvidJednotka, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kPrikaz.tabulka, kPrikaz.klic, std::move(k)),
                kPrikaz, {{Rada, Prikaz}, {EvidJednotka}, {}});
}

// The record stores the fault code Kod, which is sent to SQL as N-quoted text.
TObjNapojStandard* napoj_CZavad_KodDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                      TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCZavadKod.tabulka, kCZavadKod.klic, std::move(k)),
      kCZavadKod, {{Kod, Nazev}, {}, {}});
}

// As napoj_CZavad_KodDB, with the key in a holder of the form.
TObjNapojStandard* napoj_CZavad_KodFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                      TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCZavadKod.tabulka, kCZavadKod.klic, std::move(k)),
      kCZavadKod, {{Kod, Nazev}, {}, {}});
}

// The same controls as napoj_CZavad_KodDB, but the record stores the integer ID.
TObjNapojStandard* napoj_CZavad_IDDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                     TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCZavadID.tabulka, kCZavadID.klic, std::move(k)),
      kCZavadID, {{Kod, Nazev}, {}, {}});
}

// As napoj_CZavad_IDDB, with the key in a holder of the form.
TObjNapojStandard* napoj_CZavad_IDFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                     TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCZavadID.tabulka, kCZavadID.klic, std::move(k)),
      kCZavadID, {{Kod, Nazev}, {}, {}});
}

// Rada_WhereSys is passed as the fixed series condition and the callback is left empty; both
// variants take it.
TObjNapojStandard* napoj_CZmenyDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* CisZmeny,
                                  TControl* Navrh, TplgKlicDB k, StringView Rada_WhereSys) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCZmeny.tabulka, kCZmeny.klic, std::move(k)),
                kCZmeny, {{Rada, CisZmeny, Navrh}, {}, {}}, Rada_WhereSys, {});
}

// As napoj_CZmenyDB, with the key in a holder of the form and the same fixed series condition.
TObjNapojStandard* napoj_CZmenyFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* CisZmeny,
                                  TControl* Navrh, TplgKlicFr k, StringView Rada_WhereSys) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCZmeny.tabulka, kCZmeny.klic, std::move(k)),
                kCZmeny, {{Rada, CisZmeny, Navrh}, {}, {}}, Rada_WhereSys, {});
}

// Price level and name; the price level key is text to SQL because it is not named ID.
TObjNapojStandard* napoj_CisNCDB(TNapoj& napoj, const TplgNapojeni& p, TControl* CenovaUroven, TControl* Nazev,
                                 TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCisNC.tabulka, kCisNC.klic, std::move(k)),
                kCisNC, {{CenovaUroven, Nazev}, {}, {}});
}

// As napoj_CisNCDB, with the key in a holder of the form.
TObjNapojStandard* napoj_CisNCFr(TNapoj& napoj, const TplgNapojeni& p, TControl* CenovaUroven, TControl* Nazev,
                                 TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCisNC.tabulka, kCisNC.klic, std::move(k)),
                kCisNC, {{CenovaUroven, Nazev}, {}, {}});
}

// One numeric combo on Cislo, which is also the key.
TObjNapojStandard* napoj_TypPostupDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kTypPostup.tabulka, kTypPostup.klic, std::move(k)),
      kTypPostup, {{Cislo}, {}, {}});
}

// As napoj_TypPostupDB, with the key in a holder of the form.
TObjNapojStandard* napoj_TypPostupFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kTypPostup.tabulka, kTypPostup.klic, std::move(k)),
      kTypPostup, {{Cislo}, {}, {}});
}

// The user searches by role name; the record gets the row's ID.
TObjNapojStandard* napoj_SchvalRoleDB(TNapoj& napoj, const TplgNapojeni& p, TControl* JmenoRole, TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kSchvalRole.tabulka, kSchvalRole.klic, std::move(k)),
      kSchvalRole, {{JmenoRole}, {}, {}});
}

// As napoj_SchvalRoleDB, with the key in a holder of the form.
TObjNapojStandard* napoj_SchvalRoleFr(TNapoj& napoj, const TplgNapojeni& p, TControl* JmenoRole, TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kSchvalRole.tabulka, kSchvalRole.klic, std::move(k)),
      kSchvalRole, {{JmenoRole}, {}, {}});
}

// Plan group and name combos, keyed by the group text.
TObjNapojStandard* napoj_SkPlanuDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Skupina, TControl* Nazev,
                                   TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kSkPlanu.tabulka, kSkPlanu.klic, std::move(k)),
                kSkPlanu, {{Skupina, Nazev}, {}, {}});
}

// As napoj_SkPlanuDB, with the key in a holder of the form.
TObjNapojStandard* napoj_SkPlanuFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Skupina, TControl* Nazev,
                                   TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kSkPlanu.tabulka, kSkPlanu.klic, std::move(k)),
                kSkPlanu, {{Skupina, Nazev}, {}, {}});
}

// A single combo whose typed bar code is the key.
TObjNapojStandard* napoj_BarCodeZboDB(TNapoj& napoj, const TplgNapojeni& p, TControl* BarCode, TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kBarCodeZbo.tabulka, kBarCodeZbo.klic, std::move(k)),
      kBarCodeZbo, {{BarCode}, {}, {}});
}

// As napoj_BarCodeZboDB, with the key in a holder of the form.
TObjNapojStandard* napoj_BarCodeZboFr(TNapoj& napoj, const TplgNapojeni& p, TControl* BarCode, TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kBarCodeZbo.tabulka, kBarCodeZbo.klic, std::move(k)),
      kBarCodeZbo, {{BarCode}, {}, {}});
}

// Change series chosen by Rada, without a series of their own.
TObjNapojStandard* napoj_RadyZmenDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                    TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kRadyZmen.tabulka, kRadyZmen.klic, std::move(k)),
      kRadyZmen, {{Rada, Nazev}, {}, {}});
}

// As napoj_RadyZmenDB, with the key in a holder of the form.
TObjNapojStandard* napoj_RadyZmenFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                    TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kRadyZmen.tabulka, kRadyZmen.klic, std::move(k)),
      kRadyZmen, {{Rada, Nazev}, {}, {}});
}

// Series of order modifications by Rada and name.
TObjNapojStandard* napoj_RadyZakazModifDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                          TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kRadyZakazModif.tabulka, kRadyZakazModif.klic,
                                                               std::move(k)),
                kRadyZakazModif, {{Rada, Nazev}, {}, {}});
}

// As napoj_RadyZakazModifDB, with the key in a holder of the form.
TObjNapojStandard* napoj_RadyZakazModifFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                          TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kRadyZakazModif.tabulka, kRadyZakazModif.klic,
                                                               std::move(k)),
                kRadyZakazModif, {{Rada, Nazev}, {}, {}});
}

// Series of production orders by Rada and name.
TObjNapojStandard* napoj_RadyPrikazuDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                       TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kRadyPrikazu.tabulka, kRadyPrikazu.klic, std::move(k)),
      kRadyPrikazu, {{Rada, Nazev}, {}, {}});
}

// As napoj_RadyPrikazuDB, with the key in a holder of the form.
TObjNapojStandard* napoj_RadyPrikazuFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                       TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kRadyPrikazu.tabulka, kRadyPrikazu.klic, std::move(k)),
      kRadyPrikazu, {{Rada, Nazev}, {}, {}});
}

// Series of plans by Rada and name.
TObjNapojStandard* napoj_RadyPlanuDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                     TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kRadyPlanu.tabulka, kRadyPlanu.klic, std::move(k)),
      kRadyPlanu, {{Rada, Nazev}, {}, {}});
}

// As napoj_RadyPlanuDB, with the key in a holder of the form.
TObjNapojStandard* napoj_RadyPlanuFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                     TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kRadyPlanu.tabulka, kRadyPlanu.klic, std::move(k)),
      kRadyPlanu, {{Rada, Nazev}, {}, {}});
}

// Rada is the series in TabRadyOdchylek, then the deviation and its name.
TObjNapojStandard* napoj_COdchylekDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Odchylka,
                                     TControl* Nazev, TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCOdchylek.tabulka, kCOdchylek.klic, std::move(k)),
      kCOdchylek, {{Rada, Odchylka, Nazev}, {}, {}});
}

// As napoj_COdchylekDB, with the key in a holder of the form.
TObjNapojStandard* napoj_COdchylekFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Odchylka,
                                     TControl* Nazev, TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCOdchylek.tabulka, kCOdchylek.klic, std::move(k)),
      kCOdchylek, {{Rada, Odchylka, Nazev}, {}, {}});
}

// Goods group and name, keyed by the group text.
TObjNapojStandard* napoj_SkupZboDB(TNapoj& napoj, const TplgNapojeni& p, TControl* SkupZbo, TControl* Nazev,
                                   TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kSkupZbo.tabulka, kSkupZbo.klic, std::move(k)),
                kSkupZbo, {{SkupZbo, Nazev}, {}, {}});
}

// As napoj_SkupZboDB, with the key in a holder of the form.
TObjNapojStandard* napoj_SkupZboFr(TNapoj& napoj, const TplgNapojeni& p, TControl* SkupZbo, TControl* Nazev,
                                   TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kSkupZbo.tabulka, kSkupZbo.klic, std::move(k)),
                kSkupZbo, {{SkupZbo, Nazev}, {}, {}});
}

// Deviation series by Rada and name.
TObjNapojStandard* napoj_RadyOdchylekDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                        TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kRadyOdchylek.tabulka, kRadyOdchylek.klic, std::move(k)),
      kRadyOdchylek, {{Rada, Nazev}, {}, {}});
}

// As napoj_RadyOdchylekDB, with the key in a holder of the form.
TObjNapojStandard* napoj_RadyOdchylekFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                        TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kRadyOdchylek.tabulka, kRadyOdchylek.klic, std::move(k)),
      kRadyOdchylek, {{Rada, Nazev}, {}, {}});
}

// Wage type number and name over the integer key.
TObjNapojStandard* napoj_CisMzSlDB(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloMzSl, TControl* NazevMS,
                                   TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCisMzSl.tabulka, kCisMzSl.klic, std::move(k)),
                kCisMzSl, {{CisloMzSl, NazevMS}, {}, {}});
}

// As napoj_CisMzSlDB, with the key in a holder of the form.
TObjNapojStandard* napoj_CisMzSlFr(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloMzSl, TControl* NazevMS,
                                   TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCisMzSl.tabulka, kCisMzSl.klic, std::move(k)),
                kCisMzSl, {{CisloMzSl, NazevMS}, {}, {}});
}

// KodMJ goes into the label slot, so it is shown as a caption rather than an edit.
TObjNapojStandard* napoj_CisOPNDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TControl* KodMJ,
                                  TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCisOPN.tabulka, kCisOPN.klic, std::move(k)),
                kCisOPN, {{Kod, Nazev}, {}, {KodMJ}});
}

// As napoj_CisOPNDB, with the key in a holder of the form.
TObjNapojStandard* napoj_CisOPNFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TControl* KodMJ,
                                  TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCisOPN.tabulka, kCisOPN.klic, std::move(k)),
                kCisOPN, {{Kod, Nazev}, {}, {KodMJ}});
}

// Property card number and name combos.
TObjNapojStandard* napoj_MaKarDB(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloMaj, TControl* Nazev1,
                                 TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kMaKar.tabulka, kMaKar.klic, std::move(k)),
                kMaKar, {{CisloMaj, Nazev1}, {}, {}});
}

// As napoj_MaKarDB, with the key in a holder of the form.
TObjNapojStandard* napoj_MaKarFr(TNapoj& napoj, const TplgNapojeni& p, TControl* CisloMaj, TControl* Nazev1,
                                 TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kMaKar.tabulka, kMaKar.klic, std::move(k)),
                kMaKar, {{CisloMaj, Nazev1}, {}, {}});
}

// A single combo holding the currency code, which is the key.
TObjNapojStandard* napoj_MenyDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kMeny.tabulka, kMeny.klic, std::move(k)),
                kMeny, {{Kod}, {}, {}});
}

// As napoj_MenyDB, with the key in a holder of the form.
TObjNapojStandard* napoj_MenyFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kMeny.tabulka, kMeny.klic, std::move(k)),
                kMeny, {{Kod}, {}, {}});
}

// Unit code and name, keyed by the code text.
TObjNapojStandard* napoj_MJDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kMJ.tabulka, kMJ.klic, std::move(k)), kMJ,
                {{Kod, Nazev}, {}, {}});
}

// As napoj_MJDB, with the key in a holder of the form.
TObjNapojStandard* napoj_MJFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kMJ.tabulka, kMJ.klic, std::move(k)), kMJ,
                {{Kod, Nazev}, {}, {}});
}

// Object series by Rada and name.
TObjNapojStandard* napoj_RadyKoopObjDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                       TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kRadyKoopObj.tabulka, kRadyKoopObj.klic, std::move(k)),
      kRadyKoopObj, {{Rada, Nazev}, {}, {}});
}

// As napoj_RadyKoopObjDB, with the key in a holder of the form.
TObjNapojStandard* napoj_RadyKoopObjFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                       TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kRadyKoopObj.tabulka, kRadyKoopObj.klic, std::move(k)),
      kRadyKoopObj, {{Rada, Nazev}, {}, {}});
}

// Rada is the series in TabRadyKoopObj, Cislo the number.
TObjNapojStandard* napoj_KoopObjDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Cislo,
                                   TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kKoopObj.tabulka, kKoopObj.klic, std::move(k)),
                kKoopObj, {{Rada, Cislo}, {}, {}});
}

// As napoj_KoopObjDB, with the key in a holder of the form.
TObjNapojStandard* napoj_KoopObjFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Cislo,
                                   TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kKoopObj.tabulka, kKoopObj.klic, std::move(k)),
                kKoopObj, {{Rada, Cislo}, {}, {}});
}

// Only the item number; no other control narrows the rows.
TObjNapojStandard* napoj_PolKoopObjDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Polozka, TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kPolKoopObj.tabulka, kPolKoopObj.klic, std::move(k)),
      kPolKoopObj, {{Polozka}, {}, {}});
}

// As napoj_PolKoopObjDB, with the key in a holder of the form.
TObjNapojStandard* napoj_PolKoopObjFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Polozka, TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kPolKoopObj.tabulka, kPolKoopObj.klic, std::move(k)),
      kPolKoopObj, {{Polozka}, {}, {}});
}

// The series of kCKoop chosen on its own, by Rada and name.
TObjNapojStandard* napoj_RadyCKoopDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                     TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kRadyCKoop.tabulka, kRadyCKoop.klic, std::move(k)),
      kRadyCKoop, {{Rada, Nazev}, {}, {}});
}

// As napoj_RadyCKoopDB, with the key in a holder of the form.
TObjNapojStandard* napoj_RadyCKoopFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                     TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kRadyCKoop.tabulka, kRadyCKoop.klic, std::move(k)),
      kRadyCKoop, {{Rada, Nazev}, {}, {}});
}

// Code and name over the integer key.
TObjNapojStandard* napoj_CisObrDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCisObr.tabulka, kCisObr.klic, std::move(k)),
                kCisObr, {{Kod, Nazev}, {}, {}});
}

// As napoj_CisObrDB, with the key in a holder of the form.
TObjNapojStandard* napoj_CisObrFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCisObr.tabulka, kCisObr.klic, std::move(k)),
                kCisObr, {{Kod, Nazev}, {}, {}});
}

// Rada is the series in TabRadyVariant, then the code and name.
TObjNapojStandard* napoj_CVariantDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Kod,
                                    TControl* Nazev, TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCVariant.tabulka, kCVariant.klic, std::move(k)),
      kCVariant, {{Rada, Kod, Nazev}, {}, {}});
}

// As napoj_CVariantDB, with the key in a holder of the form.
TObjNapojStandard* napoj_CVariantFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Kod,
                                    TControl* Nazev, TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCVariant.tabulka, kCVariant.klic, std::move(k)),
      kCVariant, {{Rada, Kod, Nazev}, {}, {}});
}

// Variant series by Rada and name.
TObjNapojStandard* napoj_RadyVariantDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                       TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kRadyVariant.tabulka, kRadyVariant.klic, std::move(k)),
      kRadyVariant, {{Rada, Nazev}, {}, {}});
}

// As napoj_RadyVariantDB, with the key in a holder of the form.
TObjNapojStandard* napoj_RadyVariantFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Rada, TControl* Nazev,
                                       TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kRadyVariant.tabulka, kRadyVariant.klic, std::move(k)),
      kRadyVariant, {{Rada, Nazev}, {}, {}});
}

// Calendar designation and name.
TObjNapojStandard* napoj_PlanKalendDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Oznaceni, TControl* Nazev,
                                      TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kPlanKalend.tabulka, kPlanKalend.klic, std::move(k)),
      kPlanKalend, {{Oznaceni, Nazev}, {}, {}});
}

// As napoj_PlanKalendDB, with the key in a holder of the form.
TObjNapojStandard* napoj_PlanKalendFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Oznaceni, TControl* Nazev,
                                      TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kPlanKalend.tabulka, kPlanKalend.klic, std::move(k)),
      kPlanKalend, {{Oznaceni, Nazev}, {}, {}});
}

// The typed number is the ID key itself.
TObjNapojStandard* napoj_PlanPrikazDB(TNapoj& napoj, const TplgNapojeni& p, TControl* ID, TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kPlanPrikaz.tabulka, kPlanPrikaz.klic, std::move(k)),
      kPlanPrikaz, {{ID}, {}, {}});
}

// As napoj_PlanPrikazDB, with the key in a holder of the form.
TObjNapojStandard* napoj_PlanPrikazFr(TNapoj& napoj, const TplgNapojeni& p, TControl* ID, TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kPlanPrikaz.tabulka, kPlanPrikaz.klic, std::move(k)),
      kPlanPrikaz, {{ID}, {}, {}});
}

// Machine code and name combos.
TObjNapojStandard* napoj_CisStrojuDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                     TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCisStroju.tabulka, kCisStroju.klic, std::move(k)),
      kCisStroju, {{Kod, Nazev}, {}, {}});
}

// As napoj_CisStrojuDB, with the key in a holder of the form.
TObjNapojStandard* napoj_CisStrojuFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                     TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCisStroju.tabulka, kCisStroju.klic, std::move(k)),
      kCisStroju, {{Kod, Nazev}, {}, {}});
}

// Formula code and name combos.
TObjNapojStandard* napoj_CVzorcuSpotMatDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                          TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCVzorcuSpotMat.tabulka, kCVzorcuSpotMat.klic,
                                                               std::move(k)),
                kCVzorcuSpotMat, {{Kod, Nazev}, {}, {}});
}

// As napoj_CVzorcuSpotMatDB, with the key in a holder of the form.
TObjNapojStandard* napoj_CVzorcuSpotMatFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                          TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCVzorcuSpotMat.tabulka, kCVzorcuSpotMat.klic,
                                                               std::move(k)),
                kCVzorcuSpotMat, {{Kod, Nazev}, {}, {}});
}

// One serial number combo over the integer key.
TObjNapojStandard* napoj_VyrCisPrKVDB(TNapoj& napoj, const TplgNapojeni& p, TControl* VyrCislo, TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kVyrCisPrKV.tabulka, kVyrCisPrKV.klic, std::move(k)),
      kVyrCisPrKV, {{VyrCislo}, {}, {}});
}

// As napoj_VyrCisPrKVDB, with the key in a holder of the form.
TObjNapojStandard* napoj_VyrCisPrKVFr(TNapoj& napoj, const TplgNapojeni& p, TControl* VyrCislo, TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kVyrCisPrKV.tabulka, kVyrCisPrKV.klic, std::move(k)),
      kVyrCisPrKV, {{VyrCislo}, {}, {}});
}

// The serial number is typed, and the row's ID is stored.
TObjNapojStandard* napoj_VyrCisPrikaz_IDDB(TNapoj& napoj, const TplgNapojeni& p, TControl* VyrCislo, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kVyrCisPrikazID.tabulka, kVyrCisPrikazID.klic,
                                                               std::move(k)),
                kVyrCisPrikazID, {{VyrCislo}, {}, {}});
}

// As napoj_VyrCisPrikaz_IDDB, with the key in a holder of the form.
TObjNapojStandard* napoj_VyrCisPrikaz_IDFr(TNapoj& napoj, const TplgNapojeni& p, TControl* VyrCislo, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kVyrCisPrikazID.tabulka, kVyrCisPrikazID.klic,
                                                               std::move(k)),
                kVyrCisPrikazID, {{VyrCislo}, {}, {}});
}

// The same combo, but the serial number itself is stored as a text key.
TObjNapojStandard* napoj_VyrCisPrikaz_VyrCisloDB(TNapoj& napoj, const TplgNapojeni& p, TControl* VyrCislo,
                                                 TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kVyrCisPrikazVyrCislo.tabulka,
                                                               kVyrCisPrikazVyrCislo.klic, std::move(k)),
                kVyrCisPrikazVyrCislo, {{VyrCislo}, {}, {}});
}

// As napoj_VyrCisPrikaz_VyrCisloDB, with the key in a holder of the form.
TObjNapojStandard* napoj_VyrCisPrikaz_VyrCisloFr(TNapoj& napoj, const TplgNapojeni& p, TControl* VyrCislo,
                                                 TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kVyrCisPrikazVyrCislo.tabulka,
                                                               kVyrCisPrikazVyrCislo.klic, std::move(k)),
                kVyrCisPrikazVyrCislo, {{VyrCislo}, {}, {}});
}

// A single name combo over the integer key.
TObjNapojStandard* napoj_VyrCSDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Nazev1, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kVyrCS.tabulka, kVyrCS.klic, std::move(k)),
                kVyrCS, {{Nazev1}, {}, {}});
}

// As napoj_VyrCSDB, with the key in a holder of the form.
TObjNapojStandard* napoj_VyrCSFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Nazev1, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kVyrCS.tabulka, kVyrCS.klic, std::move(k)),
                kVyrCS, {{Nazev1}, {}, {}});
}

// Profession code and name combos.
TObjNapojStandard* napoj_VyrProfeseDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Profese, TControl* Nazev,
                                      TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kVyrProfese.tabulka, kVyrProfese.klic, std::move(k)),
      kVyrProfese, {{Profese, Nazev}, {}, {}});
}

// As napoj_VyrProfeseDB, with the key in a holder of the form.
TObjNapojStandard* napoj_VyrProfeseFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Profese, TControl* Nazev,
                                      TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kVyrProfese.tabulka, kVyrProfese.klic, std::move(k)),
      kVyrProfese, {{Profese, Nazev}, {}, {}});
}

// The document kind's text is both combo and key.
TObjNapojStandard* napoj_DruhDZDB(TNapoj& napoj, const TplgNapojeni& p, TControl* RadaDokladu, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kDruhDZ.tabulka, kDruhDZ.klic, std::move(k)),
                kDruhDZ, {{RadaDokladu}, {}, {}});
}

// As napoj_DruhDZDB, with the key in a holder of the form.
TObjNapojStandard* napoj_DruhDZFr(TNapoj& napoj, const TplgNapojeni& p, TControl* RadaDokladu, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kDruhDZ.tabulka, kDruhDZ.klic, std::move(k)),
                kDruhDZ, {{RadaDokladu}, {}, {}});
}

// Template code and name combos.
TObjNapojStandard* napoj_CKalkVzorDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                     TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCKalkVzor.tabulka, kCKalkVzor.klic, std::move(k)),
      kCKalkVzor, {{Kod, Nazev}, {}, {}});
}

// As napoj_CKalkVzorDB, with the key in a holder of the form.
TObjNapojStandard* napoj_CKalkVzorFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                     TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCKalkVzor.tabulka, kCKalkVzor.klic, std::move(k)),
      kCKalkVzor, {{Kod, Nazev}, {}, {}});
}

// The ID is typed into combo 1 and the name into combo 2.
TObjNapojStandard* napoj_UKodDB(TNapoj& napoj, const TplgNapojeni& p, TControl* ID, TControl* Nazev, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kUKod.tabulka, kUKod.klic, std::move(k)),
                kUKod, {{ID, Nazev}, {}, {}});
}

// As napoj_UKodDB, with the key in a holder of the form.
TObjNapojStandard* napoj_UKodFr(TNapoj& napoj, const TplgNapojeni& p, TControl* ID, TControl* Nazev, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kUKod.tabulka, kUKod.klic, std::move(k)),
                kUKod, {{ID, Nazev}, {}, {}});
}

// Location code and name combos.
TObjNapojStandard* napoj_UmisteniDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                    TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kUmisteni.tabulka, kUmisteni.klic, std::move(k)),
      kUmisteni, {{Kod, Nazev}, {}, {}});
}

// As napoj_UmisteniDB, with the key in a holder of the form.
TObjNapojStandard* napoj_UmisteniFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Kod, TControl* Nazev,
                                    TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kUmisteni.tabulka, kUmisteni.klic, std::move(k)),
      kUmisteni, {{Kod, Nazev}, {}, {}});
}

// The VAT number is both combo and key.
TObjNapojStandard* napoj_DICOrgDB(TNapoj& napoj, const TplgNapojeni& p, TControl* DIC, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kDICOrg.tabulka, kDICOrg.klic, std::move(k)),
                kDICOrg, {{DIC}, {}, {}});
}

// As napoj_DICOrgDB, with the key in a holder of the form.
TObjNapojStandard* napoj_DICOrgFr(TNapoj& napoj, const TplgNapojeni& p, TControl* DIC, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kDICOrg.tabulka, kDICOrg.klic, std::move(k)),
                kDICOrg, {{DIC}, {}, {}});
}

// The payment form's text is both combo and key.
TObjNapojStandard* napoj_FormaUhradyDB(TNapoj& napoj, const TplgNapojeni& p, TControl* FormaUhrady, TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kFormaUhrady.tabulka, kFormaUhrady.klic, std::move(k)),
      kFormaUhrady, {{FormaUhrady}, {}, {}});
}

// As napoj_FormaUhradyDB, with the key in a holder of the form.
TObjNapojStandard* napoj_FormaUhradyFr(TNapoj& napoj, const TplgNapojeni& p, TControl* FormaUhrady, TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kFormaUhrady.tabulka, kFormaUhrady.klic, std::move(k)),
      kFormaUhrady, {{FormaUhrady}, {}, {}});
}

// The transport form's text is both combo and key.
TObjNapojStandard* napoj_FormaDopravyDB(TNapoj& napoj, const TplgNapojeni& p, TControl* FormaDopravy, TplgKlicDB k) {
  return Sestav(
      TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kFormaDopravy.tabulka, kFormaDopravy.klic, std::move(k)),
      kFormaDopravy, {{FormaDopravy}, {}, {}});
}

// As napoj_FormaDopravyDB, with the key in a holder of the form.
TObjNapojStandard* napoj_FormaDopravyFr(TNapoj& napoj, const TplgNapojeni& p, TControl* FormaDopravy, TplgKlicFr k) {
  return Sestav(
      TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kFormaDopravy.tabulka, kFormaDopravy.klic, std::move(k)),
      kFormaDopravy, {{FormaDopravy}, {}, {}});
}

// Same controls as the employee binding: number and surname combos, the first name read-only.
TObjNapojStandard* napoj_CisKOsDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Prijmeni,
                                  TControl* Jmeno, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kCisKOs.tabulka, kCisKOs.klic, std::move(k)),
                kCisKOs, {{Cislo, Prijmeni}, {Jmeno}, {}});
}

// As napoj_CisKOsDB, with the key in a holder of the form.
TObjNapojStandard* napoj_CisKOsFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Prijmeni,
                                  TControl* Jmeno, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kCisKOs.tabulka, kCisKOs.klic, std::move(k)),
                kCisKOs, {{Cislo, Prijmeni}, {Jmeno}, {}});
}

// The pairing mark is typed, and the document's ID is stored.
TObjNapojStandard* napoj_DokZbo_ParZnakDB(TNapoj& napoj, const TplgNapojeni& p, TControl* ParovaciZnak, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kDokZboParZnak.tabulka, kDokZboParZnak.klic,
                                                               std::move(k)),
                kDokZboParZnak, {{ParovaciZnak}, {}, {}});
}

// As napoj_DokZbo_ParZnakDB, with the key in a holder of the form.
TObjNapojStandard* napoj_DokZbo_ParZnakFr(TNapoj& napoj, const TplgNapojeni& p, TControl* ParovaciZnak, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kDokZboParZnak.tabulka, kDokZboParZnak.klic,
                                                               std::move(k)),
                kDokZboParZnak, {{ParovaciZnak}, {}, {}});
}

// Number and name over the integer ID, not over Cislo.
TObjNapojStandard* napoj_NOkruhDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Nazev,
                                  TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kNOkruh.tabulka, kNOkruh.klic, std::move(k)),
                kNOkruh, {{Cislo, Nazev}, {}, {}});
}

// As napoj_NOkruhDB, with the key in a holder of the form.
TObjNapojStandard* napoj_NOkruhFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Cislo, TControl* Nazev,
                                  TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kNOkruh.tabulka, kNOkruh.klic, std::move(k)),
                kNOkruh, {{Cislo, Nazev}, {}, {}});
}

// The definition's ID is typed into combo 1.
TObjNapojStandard* napoj_FormDefDB(TNapoj& napoj, const TplgNapojeni& p, TControl* ID, TControl* Nazev, TplgKlicDB k) {
  return Sestav(TObjNapojStandard::CreateDB<TObjNapojStandard>(napoj, p, kFormDef.tabulka, kFormDef.klic, std::move(k)),
                kFormDef, {{ID, Nazev}, {}, {}});
}

// As napoj_FormDefDB, with the key in a holder of the form.
TObjNapojStandard* napoj_FormDefFr(TNapoj& napoj, const TplgNapojeni& p, TControl* ID, TControl* Nazev, TplgKlicFr k) {
  return Sestav(TObjNapojStandard::CreateFR<TObjNapojStandard>(napoj, p, kFormDef.tabulka, kFormDef.klic, std::move(k)),
                kFormDef, {{ID, Nazev}, {}, {}});
}

// A number binding with no code list: it takes a form, not a TplgNapojeni, so no conditions,
// browse or caption are set.
TLocalField* napoj_floatDB(TNapoj& napoj, TCustomForm* form, TControl* Cislo, TplgKlicDB k) {
  // A null form falls back to the registry's form; k goes straight to the TObjectFloat
  // constructor, which sets up the key holder itself.
  auto n = std::make_unique<TObjectFloat>(napoj.FOstrel, form ? form : napoj.form, Cislo, std::move(k));
  // The holder is read before the move empties n; the form reads and writes the number through
  // this pointer, which stays valid as long as the registry owns the binding.
  TLocalField* field = n->fieldID;
  // Registered as a number binding, which updates skip unless they are asked to refresh number
  // fields.
  napoj.Add(std::move(n));
  return field;
}

// A cost centre typed as number or name into one combo; the binding is registered and its pointer
// discarded.
void napoj_StromAllIn1DB(TNapoj& napoj, const TplgNapojeni& p, TControl* Combo, TplgKlicDB k) {
  Zaregistruj(napoj, std::make_unique<TObjectStromAllIn1>(napoj.FOstrel, Formular(napoj, p), Combo), p, std::move(k));
}

// As napoj_StromAllIn1DB, with the key in a holder of the form.
void napoj_StromAllIn1Fr(TNapoj& napoj, const TplgNapojeni& p, TControl* Combo, TplgKlicFr k) {
  Zaregistruj(napoj, std::make_unique<TObjectStromAllIn1>(napoj.FOstrel, Formular(napoj, p), Combo), p, std::move(k));
}

// A payroll period in one combo keyed by IdObdobi.
void napoj_MzdObdDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Combo, TplgKlicDB k) {
  Zaregistruj(napoj, std::make_unique<TObjectMzdObd>(napoj.FOstrel, Formular(napoj, p), Combo), p, std::move(k));
}

// As napoj_MzdObdDB, with the key in a holder of the form.
void napoj_MzdObdFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Combo, TplgKlicFr k) {
  Zaregistruj(napoj, std::make_unique<TObjectMzdObd>(napoj.FOstrel, Formular(napoj, p), Combo), p, std::move(k));
}

// Operations of TabPrPostup (false); fieldAlt names the alternative's column in the same data set
// as the key.
void napoj_PrPostupDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Doklad, TControl* Operace, TControl* Alt,
                      TControl* Nazev, TplgKlicDB k, const String& fieldAlt) {
  auto n = std::make_unique<TObjectPrPostup>(napoj.FOstrel, Formular(napoj, p), false, Doklad, Operace, Alt, Nazev);
  // The alternative gets its own holder on k.DataSource, read here before k is moved away, without
  // a change callback; the binding owns it.
  n->vlastniAlt = std::make_unique<TLocalField>(fieldAlt, k.DataSource, nullptr);
  // Set before Zaregistruj, so the second key exists by the time the binding is updated and
  // registered.
  n->fieldAlt = n->vlastniAlt.get();
  Zaregistruj(napoj, std::move(n), p, std::move(k));
}

void napoj_PrPostupFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Doklad, TControl* Operace, TControl* Alt,
                      TControl* Nazev, TplgKlicFr k, TLocalField* fieldAlt) {
  // Also TabPrPostup with an Alt combo.
  auto n = std::make_unique<TObjectPrPostup>(napoj.FOstrel, Formular(napoj, p), false, Doklad, Operace, Alt, Nazev);
  // The form's alternative holder is only referred to, so it has to outlive the binding.
  n->fieldAlt = fieldAlt;
  Zaregistruj(napoj, std::move(n), p, std::move(k));
}

// TabPlanPrPostup through TObjectPlanPrPostup, which passes no Alt combo, so fieldAlt stays null.
void napoj_PlanPrPostupDB(TNapoj& napoj, const TplgNapojeni& p, TControl* Doklad, TControl* Operace, TControl* Nazev,
                          TplgKlicDB k) {
  Zaregistruj(napoj, std::make_unique<TObjectPlanPrPostup>(napoj.FOstrel, Formular(napoj, p), Doklad, Operace, Nazev),
              p, std::move(k));
}

// As napoj_PlanPrPostupDB, with the key in a holder of the form.
void napoj_PlanPrPostupFr(TNapoj& napoj, const TplgNapojeni& p, TControl* Doklad, TControl* Operace, TControl* Nazev,
                          TplgKlicFr k) {
  Zaregistruj(napoj, std::make_unique<TObjectPlanPrPostup>(napoj.FOstrel, Formular(napoj, p), Doklad, Operace, Nazev),
              p, std::move(k));
}
