// The schema check-and-repair engine.
#include "installer/plgTx.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

#include "core/plgHlasky.h"
#include "core/plgMain.h"
#include "definitions/plgKontrolaDefinic.h"
#include "installer/plgDDL.h"
#include "installer/plgPorovnejSeznamy.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

namespace {

// Descriptions: framework texts by number.
enum : TplgTxt {
  kIndexZmenen = 16,
  kIndexChybi = 17,
  kOmezeniPrebyva = 140,
  kPocitanyChybi = 141,
  kAtributChybi = 142,
  kZmenaSmazani = 143,
  kZmenaPridani = 144,
  kZmenaKodVDB = 145,
  kAtributPrebyva = 146,
  kCiziKlicVypnut = 147,
  kOmezeniChybi = 148,
  kOmezeniZmeneno = 149,
  kOmezeniZmenenoKod = 150,
  kCheckVypnut = 151,
  kProceduraChybi = 152,
  kProceduraPrava = 153,
  kProceduraZmenena = 154,
  kFunkceChybi = 155,
  kFunkcePrava = 156,
  kFunkceZmenena = 157,
  kTriggerChybi = 158,
  kTriggerPrebyva = 159,
  kTriggerVypnut = 160,
  kTriggerZmenen = 161,
  kIndexPrejmenovan = 162,
};

constexpr int32_t kSqlServer2005 = 0x09000000;
constexpr StringView kMezery = u" \t\r\n";

// A character as SameText and CompareText compare it.
constexpr char16_t Slozeny(char16_t z) { return plgSlozenyZnak(z); }

// FNV-1a over the characters of a text as `znak` gives them.
template <class F>
uint64_t Fnv(StringView text, F znak) {
  uint64_t h = 14695981039346656037ull;
  for (const char16_t z : text) h = (h ^ znak(z)) * 1099511628211ull;
  return h;
}

// A text's hash as == compares texts.
uint32_t HashTextu(StringView text) { return plgPromichanyHash(Fnv(text, [](char16_t z) { return z; })); }

// Appends record `novy` to a list linked by the records' `Dalsi`, kept as its first and last.
constexpr int32_t kZadny = -1;  // no record

template <class Zaznamy>
void PripojNaKonec(Zaznamy& zaznamy, int32_t& prvni, int32_t& posledni, int32_t novy) {
  (posledni == kZadny ? prvni : zaznamy[static_cast<size_t>(posledni)].Dalsi) = novy;
  posledni = novy;
}

// A cheap key of a name for telling names apart quickly: its length and three characters, folded
// as SameText folds them. Different keys mean different names; equal keys mean nothing.
[[gnu::always_inline]] inline uint32_t OtiskJmena(StringView j) {
  if (j.empty()) return 0;
  return static_cast<uint32_t>(j.size()) << 24 ^ static_cast<uint32_t>(Slozeny(j.front())) << 16 ^
         static_cast<uint32_t>(Slozeny(j[j.size() / 2])) << 8 ^ Slozeny(j.back());
}

// Copies a text to `kam` and gives the end. The texts of a plan are mostly short (names and the
// pieces of a statement): up to 32 code units they are copied by a few moves of whole blocks that
// may overlap (the first and the last bytes of the text), without a library call and without
// touching anything outside the text and its destination.
template <size_t N>
void PresunBlok(char16_t* kam, const char16_t* odkud) {
  unsigned char blok[N];
  std::memcpy(blok, odkud, N);
  std::memcpy(kam, blok, N);
}
[[gnu::always_inline]] inline char16_t* Kopiruj(char16_t* kam, StringView text) {
  const char16_t* z = text.data();
  const size_t n = text.size();
  if (n >= 8) {
    if (n > 32) return std::copy(z, z + n, kam);
    PresunBlok<16>(kam, z);  // 8 units from the front and 8 from the back, and for more than 16
    PresunBlok<16>(kam + n - 8, z + n - 8);  // the next 8 from either end
    if (n > 16) {
      PresunBlok<16>(kam + 8, z + 8);
      PresunBlok<16>(kam + n - 16, z + n - 16);
    }
  } else if (n >= 4) {
    PresunBlok<8>(kam, z);
    PresunBlok<8>(kam + n - 4, z + n - 4);
  } else if (n >= 2) {
    PresunBlok<4>(kam, z);
    PresunBlok<4>(kam + n - 2, z + n - 2);
  } else if (n == 1) {
    *kam = *z;
  }
  return kam + n;
}

// The position of the first "__" (plgOddelovacJmena) in a name; npos when there is none.
size_t NajdiOddelovac(StringView jmeno, size_t od = 0) {
  for (size_t i = od; i + 1 < jmeno.size(); ++i)
    if (jmeno[i] == u'_' && jmeno[i + 1] == u'_') return i;
  return StringView::npos;
}

}  // namespace

// A statement template of the engine's own, split once into the literal pieces and the
// arguments that follow them, so that filling it in is a few copies into room reserved once. The
// templates use only "%s" and "%n:s" (argument n; a plain one after it takes n + 1), which read
// here as Format reads them.
class TplgSablona {
 public:
  explicit TplgSablona(StringView format) : format_(format) {
    const StringView f = format_;
    size_t dalsi = 0;
    size_t od = 0;
    for (size_t i = 0; i < f.size(); ++i) {
      if (f[i] != u'%') continue;
      size_t j = i + 1;
      size_t argument = dalsi;
      if (j < f.size() && f[j] >= u'0' && f[j] <= u'9') {
        argument = 0;
        while (j < f.size() && f[j] >= u'0' && f[j] <= u'9') argument = argument * 10 + (f[j++] - u'0');
        if (j >= f.size() || f[j] != u':') throw std::logic_error("TplgSablona: an index without ':'");
        ++j;
      }
      if (j >= f.size() || f[j] != u's') throw std::logic_error("TplgSablona: only %s and %n:s are known");
      kusy_.push_back({f.substr(od, i - od), argument});
      literaly_ += i - od;
      argumentu_ = std::max(argumentu_, argument + 1);
      dalsi = argument + 1;
      od = j + 1;
      i = j;
    }
    konec_ = f.substr(od);
    literaly_ += konec_.size();
  }
  TplgSablona(const TplgSablona&) = delete;
  TplgSablona& operator=(const TplgSablona&) = delete;

  // The length of the filled-in text.
  [[gnu::always_inline]] size_t Delka(std::initializer_list<StringView> argumenty) const {
    if (argumenty.size() < argumentu_) throw std::out_of_range("TplgSablona: an argument is missing");
    size_t delka = literaly_;
    for (const Kus& k : kusy_) delka += argumenty.begin()[k.Argument].size();
    return delka;
  }
  // Writes the filled-in text (Delka code units) from `kam` on.
  [[gnu::always_inline]] void VyplnDo(char16_t* kam, std::initializer_list<StringView> argumenty) const {
    for (const Kus& k : kusy_) kam = Kopiruj(Kopiruj(kam, k.Text), argumenty.begin()[k.Argument]);
    Kopiruj(kam, konec_);
  }
  String operator()(std::initializer_list<StringView> argumenty) const {
    String s(Delka(argumenty), u'\0');
    VyplnDo(s.data(), argumenty);
    return s;
  }

 private:
  struct Kus {
    StringView Text;
    size_t Argument;
  };
  const String format_;
  std::vector<Kus> kusy_;
  StringView konec_;
  size_t literaly_ = 0;   // the length of the literal pieces
  size_t argumentu_ = 0;  // the arguments it takes
};

namespace {

// The templates used once per change, many thousand times in a large plan.
const TplgSablona kPridejPK(u"ALTER TABLE %s ADD CONSTRAINT %s PRIMARY KEY (%s)");
const TplgSablona kPridejUQ(u"ALTER TABLE %s ADD CONSTRAINT %s UNIQUE (%s)");
const TplgSablona kPridejFK(u"ALTER TABLE %s ADD CONSTRAINT %s FOREIGN KEY (%s) REFERENCES %s (%s)");
const TplgSablona kPridejDF(u"ALTER TABLE %s ADD CONSTRAINT %s DEFAULT %s FOR %s");
const TplgSablona kPridejCK(u"ALTER TABLE %s ADD CONSTRAINT %s CHECK (%s)");
const TplgSablona kOdstranOmezeni(u"ALTER TABLE %s DROP CONSTRAINT %s");
const TplgSablona kOdstranSloupec(u"ALTER TABLE %s DROP COLUMN %s");
const TplgSablona kZmenSloupec(u"ALTER TABLE %s ALTER COLUMN %s %s");
const TplgSablona kZmenaTypu(u"%s -> %s");
const TplgSablona kVytvorIndex(u"%s CREATE %s INDEX %s ON %s (%s)");
const TplgSablona kPrejmenujIndex(u"EXEC sp_rename %s, %s, 'INDEX' ");

// A list of records in blocks that never move: growing it copies nothing, which matters for the
// plan of tens of thousands of changes.
template <class T>
class Bloky {
 public:
  size_t size() const { return pocet_; }
  bool empty() const { return pocet_ == 0; }
  T& operator[](size_t i) { return bloky_[i >> kPosun][i & kMaska]; }
  const T& operator[](size_t i) const { return bloky_[i >> kPosun][i & kMaska]; }
  T& back() { return (*this)[pocet_ - 1]; }
  // Calls `f` with each record, first to last or last to first.
  template <class F>
  void ProKazdy(F f) const {
    for (size_t b = 0; b < bloky_.size(); ++b) {
      const T* z = bloky_[b].get();
      for (const T* konec = z + std::min(kBlok, pocet_ - b * kBlok); z != konec; ++z) f(*z);
    }
  }
  template <class F>
  void ProKazdyOdKonce(F f) const {
    for (size_t b = bloky_.size(); b > 0; --b) {
      const T* zacatek = bloky_[b - 1].get();
      for (const T* z = zacatek + std::min(kBlok, pocet_ - (b - 1) * kBlok); z != zacatek;) f(*--z);
    }
  }
  [[gnu::always_inline]] void push_back(const T& zaznam) {
    if ((pocet_ & kMaska) == 0) [[unlikely]]
      NovyBlok();
    (*this)[pocet_++] = zaznam;
  }

 private:
  [[gnu::noinline]] void NovyBlok() { bloky_.push_back(std::make_unique_for_overwrite<T[]>(kBlok)); }
  static constexpr size_t kPosun = 10;
  static constexpr size_t kBlok = size_t{1} << kPosun;
  static constexpr size_t kMaska = kBlok - 1;
  std::vector<std::unique_ptr<T[]>> bloky_;
  size_t pocet_ = 0;
};

// Copies of texts in blocks that never move: the views it hands out live as long as the pool, and
// copying many short texts costs no allocation each.
class ZasobnikTextu {
 public:
  StringView Uloz(StringView text) {
    if (text.empty()) return {};
    char16_t* kam = Misto(text.size());
    Kopiruj(kam, text);
    return {kam, text.size()};
  }

  // Room for a text of `delka` (> 0) code units, for the caller to fill.
  [[gnu::always_inline]] char16_t* Misto(size_t delka) {
    if (volno_ < delka) [[unlikely]]
      return NovyBlok(delka);
    char16_t* kam = volny_;
    volny_ += delka;
    volno_ -= delka;
    return kam;
  }

 private:
  [[gnu::noinline]] char16_t* NovyBlok(size_t delka) {
    if (delka > kBlok / 4)  // a long text gets a block of its own; the current one stays
      return bloky_.emplace_back(std::make_unique_for_overwrite<char16_t[]>(delka)).get();
    volny_ = bloky_.emplace_back(std::make_unique_for_overwrite<char16_t[]>(kBlok)).get();
    volno_ = kBlok;
    return Misto(delka);
  }

  static constexpr size_t kBlok = 16384;
  std::vector<std::unique_ptr<char16_t[]>> bloky_;
  char16_t* volny_ = nullptr;
  size_t volno_ = 0;
};

// A pass over the definitions of a large schema reaches each table through pointers (the table,
// its constraints, their names) that lie kilobytes apart, so the processor cannot guess them and
// waits for memory at every step. Asking for the data of the tables a few steps ahead lets those
// waits overlap: the table itself eight steps ahead, what it points to four steps ahead (by then
// the table has arrived), the names of its constraints two steps ahead.
void PredctiDefinici(const std::vector<const TplgTabulkaDef*>& tabulky, size_t i) {
  const auto predcti = [](const void* adresa) { __builtin_prefetch(adresa); };
  if (i + 8 < tabulky.size() && tabulky[i + 8] != nullptr) {
    const char* tabulka = reinterpret_cast<const char*>(tabulky[i + 8]);
    for (size_t od = 0; od < sizeof(TplgTabulkaDef); od += 64) predcti(tabulka + od);
  }
  if (i + 4 < tabulky.size() && tabulky[i + 4] != nullptr) {
    const TplgTabulkaDef& t = *tabulky[i + 4];
    predcti(t.JmenoSys.data());
    for (const TplgConstraintTabulky& c : t.Constraints) predcti(&c);
  }
  if (i + 2 < tabulky.size() && tabulky[i + 2] != nullptr)
    for (const TplgConstraintTabulky& c : tabulky[i + 2]->Constraints) predcti(c.JmenoSys.data());
}

// Stable sort of seznam[od, po) by CompareText of the names: the names are folded once into one
// buffer and the sort compares plain code units there (the order CompareText gives), instead of
// folding both names at every comparison and reaching into texts scattered over the definitions.
template <class T, class F>
void SeradUsek(std::vector<T>& seznam, size_t od, size_t po, F jmeno) {
  size_t delka = 0;
  for (size_t i = od; i < po; ++i) delka += jmeno(seznam[i]).size();
  String slozene;
  slozene.reserve(delka);
  std::vector<std::pair<size_t, size_t>> mista;  // [start, length) of each entry's name
  mista.reserve(po - od);
  for (size_t i = od; i < po; ++i) {
    const StringView j = jmeno(seznam[i]);
    mista.emplace_back(slozene.size(), j.size());
    for (const char16_t z : j) slozene.push_back(Slozeny(z));
  }
  std::vector<size_t> poradi(po - od);
  for (size_t i = 0; i < poradi.size(); ++i) poradi[i] = i;
  const StringView buffer = slozene;
  const auto klic = [&](size_t i) { return buffer.substr(mista[i].first, mista[i].second); };
  std::stable_sort(poradi.begin(), poradi.end(), [&](size_t a, size_t b) { return klic(a) < klic(b); });
  std::vector<T> serazeny;
  serazeny.reserve(poradi.size());
  for (const size_t i : poradi) serazeny.push_back(std::move(seznam[od + i]));
  std::move(serazeny.begin(), serazeny.end(), seznam.begin() + static_cast<std::ptrdiff_t>(od));
}

// Stable, by CompareText of the names. Catalog queries and definitions usually come ordered by
// name already: one pass tells. Lists that are not usually hold a few kinds of names, each kind
// ordered (a table's primary key and unique key, table after table): the entries are first
// placed by the first character of their name, one counting pass that keeps their order, and
// only a group that is then still out of order is sorted.
template <class T, class F>
void SeradPodleJmena(std::vector<T>& seznam, F jmeno) {
  const auto mensi = [&](const T& a, const T& b) { return plgPorovnejJmena(jmeno(a), jmeno(b)) < 0; };
  if (std::is_sorted(seznam.begin(), seznam.end(), mensi)) return;
  constexpr size_t kSkupin = 129;  // 0: an empty name; 1 + c: a name beginning with ASCII c (folded)
  const auto skupina = [&](const T& p) -> size_t {
    const StringView j = jmeno(p);
    return j.empty() ? 0 : 1 + static_cast<size_t>(Slozeny(j[0]));
  };
  std::array<size_t, kSkupin + 1> zacatky{};
  for (const T& p : seznam) {
    const size_t k = skupina(p);
    if (k >= kSkupin) return SeradUsek(seznam, 0, seznam.size(), jmeno);  // a name beyond ASCII
    ++zacatky[k + 1];
  }
  for (size_t k = 1; k <= kSkupin; ++k) zacatky[k] += zacatky[k - 1];
  std::array<size_t, kSkupin> dalsi{};
  std::copy(zacatky.begin(), zacatky.end() - 1, dalsi.begin());
  std::vector<T> rozdeleny(seznam.size());
  for (T& p : seznam) rozdeleny[dalsi[skupina(p)]++] = std::move(p);
  seznam = std::move(rozdeleny);
  for (size_t k = 0; k < kSkupin; ++k) {
    const auto od = seznam.begin() + static_cast<std::ptrdiff_t>(zacatky[k]);
    const auto po = seznam.begin() + static_cast<std::ptrdiff_t>(zacatky[k + 1]);
    if (!std::is_sorted(od, po, mensi)) SeradUsek(seznam, zacatky[k], zacatky[k + 1], jmeno);
  }
}

// The entries of a catalog list by name, without copying them.
template <class T>
std::vector<const TplgPolozkaKatalogu<T>*> SerazenyKatalog(const std::vector<TplgPolozkaKatalogu<T>>& seznam) {
  std::vector<const TplgPolozkaKatalogu<T>*> serazeny;
  serazeny.reserve(seznam.size());
  for (const auto& p : seznam) serazeny.push_back(&p);
  SeradPodleJmena(serazeny, [](const TplgPolozkaKatalogu<T>* p) -> StringView { return p->Jmeno; });
  return serazeny;
}

String BezMezer(StringView text) { return plgOdstranZnaky(text, kMezery); }

// Nothing but blanks (what Trim removes): Trim(text).empty() without the copy.
bool JenMezery(StringView text) {
  for (const char16_t z : text)
    if (z > u' ') return false;
  return true;
}

// A generated constraint name read as plgCtiJmenoOmezeni reads it, as views of the name: the
// table, and the columns still joined by "__" (empty when the name has none).
struct CastiJmena {
  StringView Tabulka;
  StringView Sloupce;
};
[[gnu::always_inline]] inline CastiJmena CtiCasti(StringView jmeno) {
  if (jmeno.size() <= 4) return {};
  const StringView zbytek(jmeno.data() + 4, jmeno.size() - 4);
  const size_t konec = NajdiOddelovac(zbytek);
  if (konec == StringView::npos) return {zbytek, {}};
  const size_t sloupce = konec + plgOddelovacJmena.size();
  return {StringView(zbytek.data(), konec), StringView(zbytek.data() + sloupce, zbytek.size() - sloupce)};
}

// The columns of a name joined by ",": the view itself for one column, else the joined text in `cil`.
StringView Carkami(StringView sloupce, String& cil) {
  if (NajdiOddelovac(sloupce) == StringView::npos) return sloupce;
  cil = StringReplace(sloupce, plgOddelovacJmena, u",", ReplaceFlags::All);
  return cil;
}

// The prefix of a generated constraint name (its first two characters, upper-case), as
// plgCtiJmenoOmezeni reads it, as one number; 0 for a name shorter than that.
constexpr uint32_t Prefix(StringView jmeno) {
  return jmeno.size() < 2 ? 0 : static_cast<uint32_t>(Slozeny(jmeno[0])) << 16 | Slozeny(jmeno[1]);
}
bool MaPrefix(StringView jmeno, StringView prefix) { return Prefix(jmeno) == Prefix(prefix); }

// The columns of two comma lists are the same, in the given order or else after sorting.
bool StejneSloupce(StringView a, StringView b) {
  if (plgStejnaJmena(a, b)) return true;  // the same texts split into the same columns
  std::vector<String> sa = plgRozdelCarkami(UpperCase(a));
  std::vector<String> sb = plgRozdelCarkami(UpperCase(b));
  if (sa == sb) return true;
  std::sort(sa.begin(), sa.end());
  std::sort(sb.begin(), sb.end());
  return sa == sb;
}

// The columns of a comma list, each trimmed, joined by ",": the list itself when it is one
// column with nothing to trim, else the joined text in `cil`.
StringView NormalizovaneSloupce(StringView sloupce, String& cil) {
  if (sloupce.find(u',') == StringView::npos && !sloupce.empty() && sloupce.front() > u' ' && sloupce.back() > u' ')
    return sloupce;
  cil.clear();
  for (const String& s : plgRozdelCarkami(sloupce)) cil += (cil.empty() ? u"" : u",") + s;
  return cil;
}

// The statement that alters an object from the text that creates it: its first "CREATE" becomes
// "ALTER" (for a text that begins with "CREATE ", "ALTER " + the text from its eighth character).
String ZmenNaAlter(StringView text) {
  const size_t create = PosText(u"CREATE", text);
  if (create == StringView::npos) return u"ALTER " + Copy(text, 7);
  return String(text.substr(0, create)) + u"ALTER" + String(text.substr(create + 6));
}

// --- Check forms ----------------------------------------------------------------------------------

// "COL IN (1,2,3)" against "[COL]=(3) OR [COL]=(1) OR [COL]=(2)": every catalog value is one of
// the definition's, and none of those is left over.
bool ShodnyIn(StringView katalog, StringView definice, StringView sloupec, int32_t verze) {
  size_t in = definice.find(u" IN ");
  in = std::min(in, definice.find(u" IN("));
  std::vector<String> hodnoty;
  for (const String& h : plgRozdelCarkami(plgOdstranZnaky(definice.substr(in + 3), u"()"))) hodnoty.push_back(BezMezer(h));
  const String vzor = u"[" + String(sloupec) + (verze < kSqlServer2005 ? u"] = " : u"]=");
  String zbytek = plgOdstranZnaky(katalog, u"()");
  for (size_t p = zbytek.find(vzor); p != String::npos; p = zbytek.find(vzor)) {
    zbytek.erase(0, p + vzor.size());
    const size_t nebo = zbytek.find(u" OR ");
    const String hodnota = BezMezer(StringView(zbytek).substr(0, nebo));
    zbytek.erase(0, nebo == String::npos ? String::npos : nebo + 4);
    const auto it = std::find(hodnoty.begin(), hodnoty.end(), hodnota);
    if (it == hodnoty.end()) return false;
    hodnoty.erase(it);
  }
  return hodnoty.empty();
}

// "COL BETWEEN 1 AND 9" against "([COL] >= 1 AND [COL] <= 9)" by ShodneVyrazy.
bool ShodnyBetween(StringView katalog, StringView definice, StringView sloupec, int32_t verze) {
  const StringView meze = definice.substr(definice.find(u" BETWEEN ") + 9);
  const size_t a = meze.find(u" AND ");
  const String dolni = BezMezer(meze.substr(0, a));
  const String horni = a == StringView::npos ? String() : BezMezer(meze.substr(a + 5));
  const String col(sloupec);
  return plgShodneVyrazy(katalog, u"([" + col + u"] >= " + dolni + u" AND [" + col + u"] <= " + horni + u")", verze);
}

// What a type's comparable text (see SlozTypSloupce) shows of a column, worked out once per type:
// its name, and the length for text and binary types, precision and scale for NUMERIC, the
// identity for the others.
struct FaktyTypu {
  enum class Tvar : uint8_t { Delka, Numeric, Jiny };
  StringView Jmeno;
  Tvar Ukazuje = Tvar::Jiny;
  int P = 0;
  int S = 0;
  bool Identita = false;
};

const std::array<FaktyTypu, taPosledni + 1> kTypy = [] {
  std::array<FaktyTypu, taPosledni + 1> t{};
  for (size_t i = 0; i < t.size(); ++i) {
    const TplgDefTypu& d = GplgDefTypu[i];
    const StringView jmeno = d.T;
    t[i] = {.Jmeno = jmeno,
            .Ukazuje = jmeno.find(u"CHAR") != StringView::npos || jmeno.find(u"BINARY") != StringView::npos
                           ? FaktyTypu::Tvar::Delka
                       : jmeno == u"NUMERIC" ? FaktyTypu::Tvar::Numeric
                                             : FaktyTypu::Tvar::Jiny,
            .P = d.P,
            .S = d.S,
            .Identita = d.X == ptaIdentity};
  }
  return t;
}();

const FaktyTypu& Typ(TplgTypAtributu typ) { return kTypy[typ <= taPosledni ? typ : taBlbe]; }

// Whether TextTypuSloupce of the catalog column would equal TextTypuAtributu of the definition,
// told by the fields where they agree: the same type name (as UpperCase makes it) with the same
// fields that the text shows gives the same text. Fields that differ still may give equal texts
// (the caller then compares the texts).
[[gnu::always_inline]] inline bool StejnaPoleTypu(const TplgKatalogSloupec& s, const TplgAtributTabulky& a) {
  const FaktyTypu& typ = Typ(a.Typ);
  if (s.Nullable != (a.NULL_ == nNULL) || !SameText(s.Typ, typ.Jmeno)) return false;
  switch (typ.Ukazuje) {
    case FaktyTypu::Tvar::Delka:
      return s.Delka == a.Delka;
    case FaktyTypu::Tvar::Numeric:
      if (s.Presnost != typ.P || s.Meritko != typ.S) return false;
      [[fallthrough]];
    default:
      return s.Identita == typ.Identita;
  }
}

}  // namespace

// --- Comparison helpers --------------------------------------------------------------------------------

TplgJmenoOmezeni plgCtiJmenoOmezeni(StringView jmeno) {
  TplgJmenoOmezeni j;
  j.Prefix = UpperCase(LeftStr(jmeno, 2));
  if (jmeno.size() <= 4) return j;
  const StringView zbytek = jmeno.substr(4);
  const size_t konec = zbytek.find(plgOddelovacJmena);
  j.Tabulka = String(zbytek.substr(0, konec));
  if (konec != StringView::npos)
    j.Sloupce = StringReplace(zbytek.substr(konec + plgOddelovacJmena.size()), plgOddelovacJmena, u",", ReplaceFlags::All);
  return j;
}

bool plgShodneVyrazy(StringView katalog, StringView definice, int32_t verzeServeru) {
  // Texts that are the same as they stand always match: the ",0)" taken from the catalog side
  // alone would otherwise set a definition that itself ends a call with ",0" apart from its own
  // text.
  if (verzeServeru < kSqlServer2005 || AnsiSameText(katalog, definice)) return AnsiSameText(katalog, definice);
  // Both texts are walked once, without copies: the catalog's ",0)" (each occurrence in the text
  // as it stands, as a replacement would find them) and blanks, parentheses and brackets on
  // both sides are skipped, the rest compared as AnsiSameText compares.
  const auto vynechat = [](char16_t z) {
    return z == u' ' || z == u'\t' || z == u'\r' || z == u'\n' || z == u'(' || z == u')' || z == u'[' || z == u']';
  };
  const auto slozeny = [](char16_t z) { return AnsiLowerChar(AnsiUpperChar(z)); };
  size_t k = 0;
  size_t d = 0;
  while (true) {
    while (k < katalog.size()) {
      if (katalog.substr(k, 3) == u",0)")
        k += 3;
      else if (vynechat(katalog[k]))
        ++k;
      else
        break;
    }
    while (d < definice.size() && vynechat(definice[d])) ++d;
    if (k == katalog.size() || d == definice.size()) return k == katalog.size() && d == definice.size();
    if (slozeny(katalog[k]) != slozeny(definice[d])) return false;
    ++k;
    ++d;
  }
}

bool plgShodnyCheck(StringView katalog, StringView definice, StringView sloupec, int32_t verzeServeru) {
  const String k = AnsiUpperCase(katalog);
  const String d = AnsiUpperCase(definice);
  const String s = AnsiUpperCase(sloupec);
  if (plgShodneVyrazy(k, d, verzeServeru)) return true;
  if (d.find(u" IN ") != String::npos || d.find(u" IN(") != String::npos) return ShodnyIn(k, d, s, verzeServeru);
  if (d.find(u" BETWEEN ") != String::npos) return ShodnyBetween(k, d, s, verzeServeru);
  const String bezD = plgOdstranZnaky(d, u" []");
  const String bezK = plgOdstranZnaky(k, u" []()");
  return bezD == bezK || bezD == StringReplace(bezK, s, u"", ReplaceFlags::All);
}

String plgNormalizovanyText(StringView text) {
  const size_t create = PosText(u"CREATE", text);
  String s = StringReplace(text.substr(create == StringView::npos ? 0 : create), u"\r\n", u"\n", ReplaceFlags::All);
  s = StringReplace(StringReplace(s, u"\r", u"\n", ReplaceFlags::All), u"\n", u"\r\n", ReplaceFlags::All);
  while (!s.empty() && kMezery.find(s.back()) != StringView::npos) s.pop_back();
  return s;
}

// --- Definitions ---------------------------------------------------------------------------------------

TplgDefiniceSchematu plgDefiniceSchematu(const TplgDefinice& definice) {
  TplgDefiniceSchematu d;
  for (int i = 0; i <= definice.PosledniTabulka(); ++i) d.Tabulky.push_back(definice.Tabulka(i));
  for (int i = 1; definice.ExtTrigger(i) != nullptr; ++i) d.ExtTriggery.push_back(definice.ExtTrigger(i));
  for (int i = 1; definice.Procedura(i) != nullptr; ++i) d.Procedury.push_back(definice.Procedura(i));
  for (int i = 1; definice.Funkce(i) != nullptr; ++i) d.Funkce.push_back(definice.Funkce(i));
  d.PrefixTabulek = definice.Identita().PrefixTabulek;
  d.Identifikator = definice.Identita().Identifikator;
  return d;
}

TplgDefiniceSchematu plgDefiniceSchematu() { return plgDefiniceSchematu(plgDefinice()); }

TplgTabulkyDatabaze plgTabulkyDatabaze(const TplgDefiniceSchematu& definice, StringView aktDB, StringView testDB) {
  TplgTabulkyDatabaze t;
  for (const TplgTabulkaDef* def : definice.Tabulky) {
    if (!TabulkaPlati(def, aktDB, testDB, false)) continue;
    t.Tabulky.push_back(def);
    t.Where += (t.Where.empty() ? u"" : u",") + plgNStr(def->JmenoSys);
  }
  return t;
}

TplgChybejiciTabulky plgChybejiciTabulky(const Ostrel& session, const TplgTabulkyDatabaze& tabulky) {
  TplgChybejiciTabulky chybejici;
  if (tabulky.Tabulky.empty()) return chybejici;
  std::unordered_set<String> existujici;
  for (const String& jmeno : plgCtiExistujiciTabulky(session, tabulky.Where)) existujici.insert(UpperCase(jmeno));
  std::vector<const TplgTabulkaDef*> nove;
  for (const TplgTabulkaDef* t : tabulky.Tabulky) {
    if (existujici.contains(UpperCase(t->JmenoSys))) continue;
    nove.push_back(t);
    chybejici.Tabulky.push_back(t->JmenoSys);
    chybejici.Skript.push_back(SkriptCreateTable(t, t->SelfIdent));
  }
  for (const TplgTabulkaDef* t : nove)
    if (!t->AfterCreateTable.empty()) chybejici.Skript.push_back(t->AfterCreateTable);
  return chybejici;
}

uint32_t plgHashJmena(StringView jmeno) { return plgPromichanyHash(TplgHashJmena{}(jmeno)); }

size_t TplgHashJmena::operator()(StringView jmeno) const {
  // Over the characters as SameText compares them.
  return static_cast<size_t>(Fnv(jmeno, Slozeny));
}

// --- The engine ------------------------------------------------------------------------------------------

// A key, foreign key, default, check or index of an applicable table, by views of the
// definitions' texts (which outlive the engine and its plan): the names the comparison reads
// most, the rest through the constraint.
struct Tx::Klic {
  StringView Jmeno;
  StringView Tabulka;
  const TplgConstraintTabulky* C = nullptr;
  TplgConstraint Typ = coChyba;
  int32_t Definice = -1;  // the table's position in definice_.Tabulky

  StringView Vyraz() const { return C->Vyraz; }                // a default's or check's expression
  StringView CiziTabulka() const { return C->CiziTabulka; }    // a foreign key's referenced table
  StringView CiziAtributy() const { return C->CiziAtributy; }  // and columns
  StringView Atributy() const { return C->Atributy; }          // an index's columns
};

// A trigger: its key (table "." name, upper-case), the names as the text writes them, the text.
struct Tx::Trigger {
  String Klic{};
  String Tabulka{};
  String Jmeno{};
  String Text{};
  String Normalizovany{};
  bool Vypnuty = false;
};

// A procedure or function: its key ("DBO." name, upper-case), its name with owner, its text.
struct Tx::Objekt {
  String Klic{};
  String Jmeno{};
  String Text{};
  String Normalizovany{};
};

Tx::Tx(const Ostrel& session) : Tx(session, plgDefiniceSchematu()) {}

// The applicable tables of the database under test and their constraints by kind. Gathered in
// one pass, because the definitions of a large schema do not stay in the cache between the steps.
struct Tx::Platne {
  std::vector<const TplgTabulkaDef*> Tabulky;
  bool Vzestupne = true;  // Tabulky strictly ascending by name (CompareText): each name once
  // Each sorted by name (stable: definition order among equal names); indexes by table name.
  std::vector<Klic> KliceAUnikatni, CiziKlice, DefaultyAChecky, Indexy;

  // The first table of the name; nullptr when none.
  const TplgTabulkaDef* Najdi(StringView jmeno) const {
    const auto jmenem = [this](StringView j) {
      return [this, j](int32_t t) { return plgStejnaJmena(Tabulky[static_cast<size_t>(t)]->JmenoSys, j); };
    };
    if (!podleJmena_) {
      podleJmena_.emplace();
      for (size_t i = 0; i < Tabulky.size(); ++i)
        podleJmena_->NajdiNeboVloz(plgHashJmena(Tabulky[i]->JmenoSys), static_cast<int32_t>(i),
                                   jmenem(Tabulky[i]->JmenoSys));
    }
    const int32_t i = podleJmena_->Najdi(plgHashJmena(jmeno), jmenem(jmeno));
    return i < 0 ? nullptr : Tabulky[static_cast<size_t>(i)];
  }

 private:
  mutable std::optional<TplgRejstrikPozic> podleJmena_;  // Tabulky by name, the first of a name; built when needed
};

// The recorded plan. Texts live in blocks of a pool that never move, so the records and the views
// handed out refer to them directly. The tree is records in recording order, linked by index:
// table -> its keys -> their statements, each statement with its description (a key's
// descriptions are its statements' descriptions in the order they first come). Objects
// (procedures, functions) are keys without a table. Each description text is stored once.
struct Tx::Plan {
  static constexpr int32_t kKlicuUTabulky = 4;
  static constexpr int32_t kBezIndexu = 16;  // keys of a table found without an index
  // The records are trivial types (a text as its start and length), so that the lists holding
  // them grow by moving bytes.
  struct Text {
    const char16_t* Zacatek;
    uint32_t Delka;
    operator StringView() const { return {Zacatek, Delka}; }  // NOLINT(google-explicit-constructor)
  };
  static Text Z(StringView text) { return {text.data(), static_cast<uint32_t>(text.size())}; }
  struct Tabulka {
    Text Jmeno;
    int32_t PrvniKlic;
    int32_t PosledniKlic;
    int32_t PocetKlicu;
    int8_t RegularniJmeno;  // the name stands in a statement as it is: 1 yes, 0 no, -1 not known yet
    // The first keys (their cheap keys and their nodes) kept with the table, so that telling a
    // new key from them reads no node.
    std::array<uint32_t, kKlicuUTabulky> Otisky;
    std::array<int32_t, kKlicuUTabulky> Klice;
  };
  static Tabulka Nova(StringView jmeno) { return {Z(jmeno), kZadny, kZadny, 0, -1, {}, {}}; }

  // A spelling of table `t`'s name as it may stand in a statement (plgJmenoSQL): whether it needs
  // brackets is the same for every spelling of the name, so it is told once per table.
  StringView JmenoSQL(int32_t t, StringView jmeno, String& cil) {
    int8_t& regularni = tabulky[static_cast<size_t>(t)].RegularniJmeno;
    if (regularni > 0) return jmeno;
    const StringView jmenoSQL = plgJmenoSQL(jmeno, cil);
    regularni = jmenoSQL.data() == jmeno.data() ? 1 : 0;
    return jmenoSQL;
  }
  struct Uzel {  // a key of a table, or an object
    Text Jmeno;
    uint32_t Otisk;    // OtiskJmena: tells most names of a table's keys apart
    int32_t Tabulka;   // kZadny: an object
    int32_t Dalsi;     // the table's next key
    int32_t PrvniPrikaz;
    int32_t PosledniPrikaz;
  };
  struct Prikaz {
    Text Sql;
    int32_t Popis;  // in textyPopisu
    int32_t Dalsi;  // the key's next statement
  };

  ZasobnikTextu texty;
  Bloky<Tabulka> tabulky;
  Bloky<Uzel> uzly;
  Tabulka objekty = Nova({});  // the nodes without a table
  Bloky<Prikaz> prikazy;
  std::vector<StringView> textyPopisu;  // each description text once
  std::vector<int32_t> popisyCisel;     // textyPopisu of the framework texts by number; kZadny: not yet
  TplgRejstrikPozic podleTabulky;  // tables no definition has, by name, while the engine keeps no index of its own
  TplgRejstrikPozic podleUzlu, podleTextuPopisu;
  // The script is four zones of Ids (see the header comment).
  Bloky<int32_t> vynuceneOdstraneni;  // Pridat 3, kept oldest first
  Bloky<int32_t> odstraneni;          // Pridat 1, kept oldest first
  Bloky<int32_t> doprostred;          // Pridat 0
  Bloky<int32_t> naKonec;             // Pridat 2 and procedures, functions
  // Calls `f` with the Ids in execution order.
  template <class F>
  void PoradiSkriptu(F f) const {
    vynuceneOdstraneni.ProKazdyOdKonce(f);
    odstraneni.ProKazdyOdKonce(f);
    doprostred.ProKazdy(f);
    naKonec.ProKazdy(f);
  }
  std::array<int32_t, 2> posledniTabulky{kZadny, kZadny};  // named without more, the latest first
  std::vector<int32_t> podleDefinice;  // tables by their position among the definitions

  StringView Uloz(StringView text) { return texty.Uloz(text); }

  // A statement with its description; gives its Id.
  int32_t PridejPrikaz(StringView sql, int32_t popis) {
    prikazy.push_back({.Sql = Z(Uloz(sql)), .Popis = popis, .Dalsi = kZadny});
    return static_cast<int32_t>(prikazy.size());
  }
  // The same with a template filled in straight into the plan's texts.
  [[gnu::always_inline]] int32_t PridejPrikaz(const TplgSablona& sablona, std::initializer_list<StringView> argumenty,
                                              int32_t popis) {
    const size_t delka = sablona.Delka(argumenty);
    char16_t* kam = delka > 0 ? texty.Misto(delka) : nullptr;
    if (kam != nullptr) sablona.VyplnDo(kam, argumenty);
    prikazy.push_back({.Sql = Z(StringView(kam, delka)), .Popis = popis, .Dalsi = kZadny});
    return static_cast<int32_t>(prikazy.size());
  }

  // The table of a definition (its position there), or kZadny when it has none yet.
  int32_t PodleDefinice(int32_t definice) const {
    const size_t d = static_cast<size_t>(definice);
    return definice >= 0 && d < podleDefinice.size() ? podleDefinice[d] : kZadny;
  }
  // A new table for a definition whose name no other definition has: no other table has the name.
  int32_t NovaTabulkaDefinice(StringView jmeno, int32_t definice, bool staly) {
    const int32_t t = static_cast<int32_t>(tabulky.size());
    tabulky.push_back(Nova(staly ? jmeno : Uloz(jmeno)));
    ZapisDefinici(definice, t);
    return t;
  }
  // A new table no definition has (the caller keeps it in an index by name).
  int32_t NovaTabulka(StringView jmeno, bool staly) {
    const int32_t t = static_cast<int32_t>(tabulky.size());
    tabulky.push_back(Nova(staly ? jmeno : Uloz(jmeno)));
    return t;
  }
  // Changes of one table named without more usually come one after another, or two tables take
  // turns: the last two such tables, the latest first.
  int32_t PosledniJmenem(StringView jmeno) const {
    for (const int32_t t : posledniTabulky)
      if (t != kZadny && plgStejnaJmena(tabulky[static_cast<size_t>(t)].Jmeno, jmeno)) return t;
    return kZadny;
  }
  void ZapamatujPosledni(int32_t t) {
    if (posledniTabulky[0] == t) return;
    posledniTabulky[1] = posledniTabulky[0];
    posledniTabulky[0] = t;
  }
  void ZapisDefinici(int32_t definice, int32_t t) {
    const size_t d = static_cast<size_t>(definice);
    if (d >= podleDefinice.size()) podleDefinice.resize(d + 1, kZadny);
    podleDefinice[d] = t;
  }

  // Files statement `id` under the table (kZadny: among the objects) and its key `jmeno`,
  // appending a missing key. `staly`: the key's name lives as long as the plan (else it is copied).
  [[gnu::always_inline]] void Zarad(int32_t tabulka, StringView jmeno, bool staly, int32_t id) {
    Tabulka& t = tabulka == kZadny ? objekty : tabulky[static_cast<size_t>(tabulka)];
    const uint32_t otisk = OtiskJmena(jmeno);
    int32_t u = kZadny;
    const int32_t uTabulky = std::min(t.PocetKlicu, kKlicuUTabulky);
    for (int32_t k = 0; k < uTabulky && u == kZadny; ++k)
      if (t.Otisky[static_cast<size_t>(k)] == otisk &&
          plgStejnaJmena(uzly[static_cast<size_t>(t.Klice[static_cast<size_t>(k)])].Jmeno, jmeno))
        u = t.Klice[static_cast<size_t>(k)];
    if (u == kZadny && t.PocetKlicu > kKlicuUTabulky) u = NajdiUzel(t, tabulka, jmeno, otisk);
    if (u == kZadny) return PridejUzel(t, tabulka, staly ? jmeno : Uloz(jmeno), otisk, id - 1);
    Uzel& uzel = uzly[static_cast<size_t>(u)];
    prikazy[static_cast<size_t>(uzel.PosledniPrikaz)].Dalsi = id - 1;
    uzel.PosledniPrikaz = id - 1;
  }

  // The key of the table with the name among those not kept with it (Zarad tries those first),
  // kZadny when none. A table has a few keys, recorded at different times: the first are kept
  // with the table, the others in its list, and only a list that grows long is indexed by hash, so
  // a large plan keeps no index of all its keys.
  static uint32_t VIndexu(int32_t tabulka, uint32_t hash) {
    return hash ^ plgPromichanyHash(static_cast<uint64_t>(tabulka) + 1);
  }
  int32_t NajdiUzel(const Tabulka& t, int32_t tabulka, StringView jmeno, uint32_t otisk) const {
    const auto stejny = [&](int32_t i) {
      const Uzel& uzel = uzly[static_cast<size_t>(i)];
      return uzel.Otisk == otisk && uzel.Tabulka == tabulka && plgStejnaJmena(uzel.Jmeno, jmeno);
    };
    if (t.PocetKlicu > kBezIndexu) return podleUzlu.Najdi(VIndexu(tabulka, plgHashJmena(jmeno)), stejny);
    for (int32_t k = uzly[static_cast<size_t>(t.Klice.back())].Dalsi; k != kZadny; k = uzly[static_cast<size_t>(k)].Dalsi)
      if (stejny(k)) return k;
    return kZadny;
  }
  // Appends a key to the table with its first statement.
  [[gnu::always_inline]] void PridejUzel(Tabulka& t, int32_t tabulka, StringView jmeno, uint32_t otisk, int32_t prikaz) {
    const int32_t u = static_cast<int32_t>(uzly.size());
    uzly.push_back({.Jmeno = Z(jmeno),
                    .Otisk = otisk,
                    .Tabulka = tabulka,
                    .Dalsi = kZadny,
                    .PrvniPrikaz = prikaz,
                    .PosledniPrikaz = prikaz});
    PripojNaKonec(uzly, t.PrvniKlic, t.PosledniKlic, u);
    if (t.PocetKlicu < kKlicuUTabulky) {
      t.Otisky[static_cast<size_t>(t.PocetKlicu)] = otisk;
      t.Klice[static_cast<size_t>(t.PocetKlicu)] = u;
    }
    if (++t.PocetKlicu > kBezIndexu) Indexuj(t, tabulka, u);
  }
  [[gnu::noinline]] void Indexuj(const Tabulka& t, int32_t tabulka, int32_t u) {
    // The list has grown long: from now on its keys are found by hash.
    if (t.PocetKlicu == kBezIndexu + 1)
      for (int32_t k = t.PrvniKlic; k != u; k = uzly[static_cast<size_t>(k)].Dalsi)
        podleUzlu.Vloz(VIndexu(tabulka, plgHashJmena(uzly[static_cast<size_t>(k)].Jmeno)), k);
    podleUzlu.Vloz(VIndexu(tabulka, plgHashJmena(uzly[static_cast<size_t>(u)].Jmeno)), u);
  }

  int32_t TextPopisu(StringView text) {
    const int32_t nova = static_cast<int32_t>(textyPopisu.size());
    const int32_t i = podleTextuPopisu.NajdiNeboVloz(
        HashTextu(text), nova, [&](int32_t p) { return textyPopisu[static_cast<size_t>(p)] == text; });
    if (i == nova) textyPopisu.push_back(Uloz(text));
    return i;
  }

  // The description of a framework text (`text()` gives it), found by its number after the first
  // time.
  template <class F>
  int32_t PopisCislem(TplgTxt cislo, F text) {
    if (cislo >= popisyCisel.size()) popisyCisel.resize(static_cast<size_t>(cislo) + 1, kZadny);
    if (popisyCisel[cislo] == kZadny) popisyCisel[cislo] = TextPopisu(text());
    return popisyCisel[cislo];
  }

  // A key's descriptions, each with its statements, in the order they first come.
  std::vector<TplgPopisZmeny> PopisyUzlu(int32_t uzel) const {
    std::vector<TplgPopisZmeny> vysledek;
    std::vector<int32_t> texty;  // each description's text, as vysledek
    for (int32_t i = uzly[static_cast<size_t>(uzel)].PrvniPrikaz; i != kZadny; i = prikazy[static_cast<size_t>(i)].Dalsi) {
      const int32_t popis = prikazy[static_cast<size_t>(i)].Popis;
      const size_t p = static_cast<size_t>(std::find(texty.begin(), texty.end(), popis) - texty.begin());
      if (p == texty.size()) {
        texty.push_back(popis);
        vysledek.push_back({.Popis = String(textyPopisu[static_cast<size_t>(popis)]), .Prikazy = {}});
      }
      vysledek[p].Prikazy.push_back(i + 1);
    }
    return vysledek;
  }
};


Tx::Tx(const Ostrel& session, TplgDefiniceSchematu definice)
    : FOstrel(session), definice_(std::move(definice)), plan_(std::make_unique<Plan>()) {
  plan_->podleDefinice.assign(definice_.Tabulky.size(), kZadny);
  plan_->popisyCisel.assign(plgPocetHlasek, kZadny);
  PridavaneDefaulty_.SetSorted(true);
  PridavaneDefaulty_.SetDuplicates(TDuplicates::Ignore);
}

Tx::~Tx() = default;

void Tx::SetAktDB(String aktDB) {
  FAktDB = std::move(aktDB);
  ZapomenPlatne();
}

void Tx::SetTestDB(String testDB) {
  FTestDB = std::move(testDB);
  ZapomenPlatne();
}

TplgTabulkyDatabaze Tx::TabulkyTestDB() const { return plgTabulkyDatabaze(definice_, FAktDB, FTestDB); }

const Tx::Platne& Tx::PlatneDefinice() {
  if (platne_) return *platne_;
  auto p = std::make_unique<Platne>();
  const std::vector<const TplgTabulkaDef*>& vsechny = definice_.Tabulky;
  // The usual table has a primary and a unique key, a foreign key, a default and an index.
  p->Tabulky.reserve(vsechny.size());
  p->KliceAUnikatni.reserve(2 * vsechny.size());
  p->CiziKlice.reserve(vsechny.size());
  p->DefaultyAChecky.reserve(vsechny.size());
  p->Indexy.reserve(vsechny.size());
  for (size_t i = 0; i < vsechny.size(); ++i) {
    PredctiDefinici(vsechny, i);
    const TplgTabulkaDef* t = vsechny[i];
    if (!TabulkaPlati(t, FAktDB, FTestDB, false)) continue;
    if (p->Vzestupne && !p->Tabulky.empty()) p->Vzestupne = plgPorovnejJmena(p->Tabulky.back()->JmenoSys, t->JmenoSys) < 0;
    p->Tabulky.push_back(t);
    const StringView tabulka = t->JmenoSys;
    for (const TplgConstraintTabulky& c : t->Constraints) {
      const Klic k{.Jmeno = c.JmenoSys, .Tabulka = tabulka, .C = &c, .Typ = c.Typ, .Definice = static_cast<int32_t>(i)};
      switch (c.Typ) {
        case coPrimaryKey:
        case coUnique:
          p->KliceAUnikatni.push_back(k);
          break;
        case coForeignKey:
          p->CiziKlice.push_back(k);
          break;
        case coDefault:
        case coCheck:
          p->DefaultyAChecky.push_back(k);
          break;
        case coIndex:
        case coIndexClustered:
          p->Indexy.push_back(k);
          break;
        default:
          break;
      }
    }
  }
  const auto jmeno = [](const Klic& k) -> StringView { return k.Jmeno; };
  SeradPodleJmena(p->KliceAUnikatni, jmeno);
  SeradPodleJmena(p->CiziKlice, jmeno);
  SeradPodleJmena(p->DefaultyAChecky, jmeno);
  SeradPodleJmena(p->Indexy, [](const Klic& i) { return i.Tabulka; });
  platne_ = std::move(p);
  return *platne_;
}

int32_t Tx::VerzeServeru() {
  if (!verzeServeru_) verzeServeru_ = FOstrel.GetSqlServerVersion();
  return *verzeServeru_;
}

StringView Tx::JmenoTabulky(StringView jmeno) {
  std::optional<uint32_t> hash;
  const int32_t d = NajdiJmeno(jmeno, hash).Definice;
  return d >= 0 ? StringView(definice_.Tabulky[static_cast<size_t>(d)]->JmenoSys) : jmeno;
}

bool Tx::DefiniceVzestupne() {
  if (definiceVzestupne_ < 0) {
    definiceVzestupne_ = 1;
    poradiDefinic_.reserve(definice_.Tabulky.size());
    for (size_t i = 0; i < definice_.Tabulky.size() && definiceVzestupne_ > 0; ++i) {
      const TplgTabulkaDef* t = definice_.Tabulky[i];
      if (t == nullptr) continue;
      if (!poradiDefinic_.empty() &&
          plgPorovnejJmena(definice_.Tabulky[static_cast<size_t>(poradiDefinic_.back())]->JmenoSys, t->JmenoSys) >= 0)
        definiceVzestupne_ = 0;
      poradiDefinic_.push_back(static_cast<int32_t>(i));
    }
  }
  return definiceVzestupne_ > 0;
}

Tx::NalezTabulky Tx::NajdiJmeno(StringView jmeno, std::optional<uint32_t>& hash) {
  Plan& p = *plan_;
  // The definitions in name order are searched by halves while the searches are few (the plan's
  // tables no definition has are then in an index of the plan's); many searches build one index
  // of the definitions' and those tables' names.
  if (!tabulkyPodleJmena_ && DefiniceVzestupne() &&
      hledaniDefinic_++ < std::max<size_t>(64, poradiDefinic_.size() / 32)) {
    const auto mensi = [&](int32_t i, StringView j) {
      return plgPorovnejJmena(definice_.Tabulky[static_cast<size_t>(i)]->JmenoSys, j) < 0;
    };
    const auto it = std::lower_bound(poradiDefinic_.begin(), poradiDefinic_.end(), jmeno, mensi);
    if (it != poradiDefinic_.end() && plgStejnaJmena(definice_.Tabulky[static_cast<size_t>(*it)]->JmenoSys, jmeno))
      return {*it, p.PodleDefinice(*it)};
    if (p.podleTabulky.Prazdny()) return {KdeTabulka::kBezDefinice, kZadny};
    if (!hash) hash = plgHashJmena(jmeno);
    return {KdeTabulka::kBezDefinice, p.podleTabulky.Najdi(*hash, [&](int32_t t) {
              return plgStejnaJmena(p.tabulky[static_cast<size_t>(t)].Jmeno, jmeno);
            })};
  }
  const int32_t definic = static_cast<int32_t>(definice_.Tabulky.size());
  const auto jmenem = [&](StringView j) {
    return [&, j](int32_t kod) {
      return plgStejnaJmena(kod < definic ? StringView(definice_.Tabulky[static_cast<size_t>(kod)]->JmenoSys)
                                          : StringView(p.tabulky[static_cast<size_t>(kod - definic)].Jmeno),
                            j);
    };
  };
  if (!tabulkyPodleJmena_) {
    tabulkyPodleJmena_.emplace();
    tabulkyPodleJmena_->Rezervuj(2 * static_cast<size_t>(definic));
    for (int32_t i = 0; i < definic; ++i) {
      const TplgTabulkaDef* t = definice_.Tabulky[static_cast<size_t>(i)];
      if (t != nullptr) tabulkyPodleJmena_->NajdiNeboVloz(plgHashJmena(t->JmenoSys), i, jmenem(t->JmenoSys));
    }
    for (const int32_t t : tabulkyBezDefinice_)
      tabulkyPodleJmena_->Vloz(plgHashJmena(p.tabulky[static_cast<size_t>(t)].Jmeno), definic + t);
  }
  if (!hash) hash = plgHashJmena(jmeno);
  const int32_t kod = tabulkyPodleJmena_->Najdi(*hash, jmenem(jmeno));
  if (kod < 0) return {KdeTabulka::kBezDefinice, kZadny};
  if (kod < definic) return {kod, p.PodleDefinice(kod)};
  return {KdeTabulka::kBezDefinice, kod - definic};
}

int32_t Tx::TabulkaDefinice(StringView jmeno, int32_t definice, std::optional<uint32_t>& hash, bool staly) {
  Plan& p = *plan_;
  if (!DefiniceVzestupne()) {
    // Another definition may have the name: the table belongs to the first of them.
    const int32_t prvni = NajdiJmeno(jmeno, hash).Definice;
    if (const int32_t t = p.PodleDefinice(prvni); t != kZadny) {
      p.ZapisDefinici(definice, t);
      return t;
    }
    if (prvni >= 0 && prvni != definice) p.ZapisDefinici(prvni, static_cast<int32_t>(p.tabulky.size()));
  }
  return p.NovaTabulkaDefinice(jmeno, definice, staly);
}

int32_t Tx::TabulkaBezDefinice(StringView jmeno, std::optional<uint32_t>& hash, bool staly) {
  Plan& p = *plan_;
  if (!hash) hash = plgHashJmena(jmeno);
  const int32_t t = p.NovaTabulka(jmeno, staly);
  if (tabulkyPodleJmena_)
    tabulkyPodleJmena_->Vloz(*hash, static_cast<int32_t>(definice_.Tabulky.size()) + t);
  else
    p.podleTabulky.Vloz(*hash, t);
  tabulkyBezDefinice_.push_back(t);
  return t;
}

// --- Steps ---------------------------------------------------------------------------------------------------

void Tx::ZkontrolujSloupce() {
  const TplgTabulkyDatabaze t = TabulkyTestDB();
  if (t.Tabulky.empty()) return;
  const auto ulozene = plgCtiSloupce(FOstrel, t.Where, false);
  const auto pocitane = plgCtiSloupce(FOstrel, t.Where, true);
  KontrolujSloupce(ulozene, pocitane);
}

void Tx::ZkontrolujKlice() {
  const TplgTabulkyDatabaze t = TabulkyTestDB();
  if (!t.Tabulky.empty()) KontrolujOmezeni_PK_UQ(plgCtiKlice(FOstrel, t.Where));
}

void Tx::ZkontrolujDefaultyAChecky() {
  const TplgTabulkyDatabaze t = TabulkyTestDB();
  if (!t.Tabulky.empty()) KontrolujDefaultyChecky(plgCtiDefaultyAChecky(FOstrel, t.Where));
}

void Tx::ZkontrolujCiziKlice() {
  const TplgTabulkyDatabaze t = TabulkyTestDB();
  if (!t.Tabulky.empty()) KontrolujOmezeni_FK(plgCtiCiziKlice(FOstrel, t.Where));
}

void Tx::ZkontrolujTriggery() {
  const TplgTabulkyDatabaze t = TabulkyTestDB();
  if (t.Tabulky.empty()) return;
  std::vector<TplgKatalogTextu> katalog = plgCtiTriggery(FOstrel, t.Where, false);
  if (SameText(FTestDB, FAktDB)) {
    // Host tables: only the triggers the plug-in defines there (other plug-ins name theirs alike).
    String where;
    std::unordered_set<String> tabulky;
    std::unordered_set<String> jmena;
    for (const TplgExterniTrigger* e : definice_.ExtTriggery) {
      if (!DefinicePlati(e->Legislativa)) continue;
      jmena.insert(JmenoTriggeru(e->TriggerSkript));
      if (tabulky.insert(UpperCase(e->JmenoTabulky)).second)
        where += (where.empty() ? u"" : u",") + plgNStr(e->JmenoTabulky);
    }
    if (!where.empty())
      for (TplgKatalogTextu& k : plgCtiTriggery(FOstrel, where, true))
        if (jmena.contains(JmenoTriggeru(plgNormalizovanyText(k.Text)))) katalog.push_back(std::move(k));
  }
  KontrolujTriggers(katalog);
}

void Tx::ZkontrolujIndexy() {
  if (!PlatneDefinice().Tabulky.empty()) KontrolujIndex(plgCtiIndexy(FOstrel, definice_.PrefixTabulek));
}

void Tx::ZkontrolujProcedury() {
  const std::vector<Objekt> d = DefiniceObjektu(false);
  if (d.empty()) return;
  String jmena;
  for (const Objekt& o : d) jmena += (jmena.empty() ? u"" : u",") + plgNStr(Copy(o.Klic, 4));
  KontrolujUlozeneProcedury(plgCtiProcedury(FOstrel, jmena, false));
}

void Tx::ZkontrolujFunkce() {
  const std::vector<Objekt> d = DefiniceObjektu(true);
  if (d.empty()) return;
  String jmena;
  for (const Objekt& o : d) jmena += (jmena.empty() ? u"" : u",") + plgNStr(Copy(o.Klic, 4));
  KontrolujUzivatelskeFunkce(plgCtiProcedury(FOstrel, jmena, true));
}

// --- Columns ---------------------------------------------------------------------------------------------------

void Tx::KontrolujSloupce(const std::vector<TplgKatalogSloupec>& ulozene,
                          const std::vector<TplgKatalogSloupec>& pocitane) {
  // Per table, in the order the catalog first names it: stored columns, then computed ones. The
  // catalog lists a table's rows together, so the rows are taken as runs of one table.
  struct Beh {
    const std::vector<TplgKatalogSloupec>* Radky;
    size_t Od;
    size_t Po;
  };
  const Platne& platne = PlatneDefinice();
  std::vector<Beh> behy;
  behy.reserve(platne.Tabulky.size());
  bool vzestupne = true;  // the runs strictly ascending by table: each table one run, in name order
  const auto jmenoBehu = [](const Beh& b) -> StringView { return (*b.Radky)[b.Od].Tabulka; };
  const auto najdiBehy = [&](const std::vector<TplgKatalogSloupec>& radky) {
    const size_t n = radky.size();
    for (size_t r = 0; r < n;) {
      const StringView jmeno = radky[r].Tabulka;
      size_t po = r + 1;
      while (po < n && plgStejnaJmena(radky[po].Tabulka, jmeno)) ++po;
      if (vzestupne && !behy.empty()) vzestupne = plgPorovnejJmena(jmenoBehu(behy.back()), jmeno) < 0;
      behy.push_back({&radky, r, po});
      r = po;
    }
  };
  najdiBehy(ulozene);
  najdiBehy(pocitane);
  const auto porovnej = [&](const Beh& b) {
    if (FTabulka != nullptr) KontrolujBeh(*b.Radky, b.Od, b.Po);  // a table the definitions do not know compares nothing
  };

  if (vzestupne && pocitane.empty()) {
    // The usual catalog: the tables come one run each in name order, so the runs are taken as
    // they come and paired with the definitions by a merge when those are in name order too.
    size_t t = 0;
    for (const Beh& b : behy) {
      const StringView jmeno = jmenoBehu(b);
      const TplgTabulkaDef* tabulka = nullptr;
      if (platne.Vzestupne) {
        int poradi = 1;
        while (t < platne.Tabulky.size() && (poradi = plgPorovnejJmena(platne.Tabulky[t]->JmenoSys, jmeno)) < 0) ++t;
        if (poradi == 0) tabulka = platne.Tabulky[t];
      } else {
        tabulka = platne.Najdi(jmeno);
      }
      SetTabulka(tabulka);
      porovnej(b);
    }
    SetTabulka(nullptr);
    return;
  }

  // Otherwise the runs are numbered by table and placed by one stable counting sort.
  std::vector<StringView> tabulky;  // by number
  TplgRejstrikPozic cisla;          // tabulky by name
  std::vector<int32_t> cislaBehu;
  cislaBehu.reserve(behy.size());
  for (const Beh& b : behy) {
    const StringView jmeno = jmenoBehu(b);
    const int32_t nova = static_cast<int32_t>(tabulky.size());
    const int32_t t = cisla.NajdiNeboVloz(plgHashJmena(jmeno), nova, [&](int32_t i) {
      return plgStejnaJmena(tabulky[static_cast<size_t>(i)], jmeno);
    });
    if (t == nova) tabulky.push_back(jmeno);
    cislaBehu.push_back(t);
  }
  std::vector<size_t> zacatky(tabulky.size() + 1, 0);  // first run of each table, then the end
  for (const int32_t t : cislaBehu) ++zacatky[static_cast<size_t>(t) + 1];
  for (size_t t = 1; t < zacatky.size(); ++t) zacatky[t] += zacatky[t - 1];
  std::vector<const Beh*> poradi(behy.size());
  std::vector<size_t> dalsi(zacatky.begin(), zacatky.end() - 1);
  for (size_t i = 0; i < behy.size(); ++i) poradi[dalsi[static_cast<size_t>(cislaBehu[i])]++] = &behy[i];
  for (size_t t = 0; t < tabulky.size(); ++t) {
    SetTabulka(platne.Najdi(tabulky[t]));
    for (size_t i = zacatky[t]; i < zacatky[t + 1]; ++i) porovnej(*poradi[i]);
  }
  SetTabulka(nullptr);
}

void Tx::SetTabulka(TplgTabulka tabulka) {
  SetTabulka(tabulka < definice_.Tabulky.size() ? definice_.Tabulky[tabulka] : nullptr);
}

void Tx::SetTabulka(const TplgTabulkaDef* tabulka) {
  if (tabulka == FTabulka) return;
  if (FTabulka != nullptr) PridejSloupceTabulky(*FTabulka);
  FTabulka = tabulka;
  FPole.assign(tabulka != nullptr ? tabulka->Atributy.size() : 0, false);
  nalezenych_ = 0;
  if (!atributyPodleJmena_.empty()) atributyPodleJmena_.clear();
  dalsiAtribut_ = 0;
  jmenaAtributuRuzna_ = -1;
}

bool Tx::SpocitejJmenaAtributuRuzna() {
  // A cheap key of each name (its length, first and last character, without regard to case) in a
  // set of 256 bits: a name whose key is new differs from every earlier one, so only a name whose
  // key is taken already is compared with the earlier names.
  // (Setting bit 5 of the two characters folds letters as SameText does; it may fold other
  // characters together too, which only costs a comparison.)
  const TplgAtributTabulky* const atributy = FTabulka->Atributy.data();
  const size_t n = FTabulka->Atributy.size();
  std::array<uint64_t, 4> klice{};
  for (size_t i = 0; i < n; ++i) {
    const StringView j = atributy[i].JmenoSys;
    const size_t klic = j.empty() ? 0 : (j.size() * 37 + (j.front() | 0x20u) * 7 + (j.back() | 0x20u)) & 255;
    uint64_t& slovo = klice[klic >> 6];
    const uint64_t bit = uint64_t{1} << (klic & 63);
    if (slovo & bit)
      for (size_t k = 0; k < i; ++k)
        if (SameText(atributy[k].JmenoSys, j)) {
          jmenaAtributuRuzna_ = 0;
          return false;
        }
    slovo |= bit;
  }
  jmenaAtributuRuzna_ = 1;
  return true;
}

std::optional<size_t> Tx::NajdiAtribut(StringView jmeno) {
  const auto& atributy = FTabulka->Atributy;
  // The catalog mostly lists the columns in the definition's order: try the next one first.
  if (dalsiAtribut_ < atributy.size() && plgStejnaJmena(atributy[dalsiAtribut_].JmenoSys, jmeno) &&
      !atributy[dalsiAtribut_].DalsiVlastnosti.Obsahuje(daMimoTabulku)) {
    bool prvni = true;  // the first column of that name wins
    if (dalsiAtribut_ > 0 && JmenaAtributuRuzna()) return dalsiAtribut_++;
    for (size_t i = 0; i < dalsiAtribut_ && prvni; ++i)
      prvni = !SameText(atributy[i].JmenoSys, jmeno) || atributy[i].DalsiVlastnosti.Obsahuje(daMimoTabulku);
    if (prvni) return dalsiAtribut_++;
  }
  if (atributyPodleJmena_.empty())
    for (size_t i = 0; i < atributy.size(); ++i)
      if (!atributy[i].DalsiVlastnosti.Obsahuje(daMimoTabulku)) atributyPodleJmena_.try_emplace(atributy[i].JmenoSys, i);
  const auto it = atributyPodleJmena_.find(jmeno);
  if (it == atributyPodleJmena_.end()) return std::nullopt;
  dalsiAtribut_ = it->second + 1;
  return it->second;
}

void Tx::PridejSloupceTabulky(const TplgTabulkaDef& tabulka) {
  if (nalezenych_ == tabulka.Atributy.size()) return;  // every column was found
  for (size_t i = 0; i < tabulka.Atributy.size(); ++i) {
    const TplgAtributTabulky& a = tabulka.Atributy[i];
    if (FPole[i] || a.DalsiVlastnosti.Obsahuje(daMimoTabulku)) continue;
    if (!JenMezery(a.Pocitany))
      PridejZmenu(tabulka.JmenoSys, a.JmenoSys, kPocitanyChybi,
                  Format(u"ALTER TABLE %s ADD %s AS %s", {tabulka.JmenoSys, a.JmenoSys, a.Pocitany}), pridatNaKonec);
    else
      PridejZmenu(tabulka.JmenoSys, a.JmenoSys, kAtributChybi,
                  SkriptPridejSloupec(tabulka.JmenoSys, a, &PridavaneDefaulty_), pridatDoprostred);
  }
}

void Tx::KontrolujBeh(const std::vector<TplgKatalogSloupec>& radky, size_t od, size_t po) {
  const TplgAtributTabulky* const atributy = FTabulka->Atributy.data();
  const size_t atributu = FTabulka->Atributy.size();
  size_t dalsi = dalsiAtribut_;
  for (size_t r = od; r < po; ++r) {
    const TplgKatalogSloupec& s = radky[r];
    // The usual column, told here without the general search: the next attribute in order, the
    // first of its name, stored on both sides, with the same type fields.
    if (dalsi < atributu) {
      const TplgAtributTabulky& a = atributy[dalsi];
      if (plgStejnaJmena(a.JmenoSys, s.Sloupec) && !a.DalsiVlastnosti.Obsahuje(daMimoTabulku) &&
          (dalsi == 0 || JmenaAtributuRuzna()) && s.Vyraz.empty() && a.Pocitany.empty() && StejnaPoleTypu(s, a)) {
        if (!FPole[dalsi]) {
          FPole[dalsi] = true;
          ++nalezenych_;
        }
        ++dalsi;
        continue;
      }
    }
    dalsiAtribut_ = dalsi;
    Kontrola(s);
    dalsi = dalsiAtribut_;
  }
  dalsiAtribut_ = dalsi;
}

void Tx::Kontrola(const TplgKatalogSloupec& sloupec) {
  if (FTabulka == nullptr) return;
  const String& tabulka = FTabulka->JmenoSys;
  const std::optional<size_t> index = NajdiAtribut(sloupec.Sloupec);
  if (!index) {
    String jmenoSQL;
    PridejZmenu(tabulka, sloupec.Sloupec, kAtributPrebyva,
                {kOdstranSloupec, {tabulka, plgJmenoSQL(sloupec.Sloupec, jmenoSQL)}},
                sloupec.Pocitany ? pridatUplneNaZacatek : pridatNaZacatek);
    return;
  }
  const TplgAtributTabulky& a = FTabulka->Atributy[*index];
  if (!FPole[*index]) {
    FPole[*index] = true;
    ++nalezenych_;
  }
  if (!ShodnyVypocet(sloupec.Vyraz, a.Pocitany)) {
    ZmenaSloupce(a, sloupec);
    return;
  }
  // The texts only for a column whose fields differ: equal fields give equal texts.
  if (StejnaPoleTypu(sloupec, a)) return;
  const String typKatalogu =
      TextTypuSloupce(sloupec.Typ, sloupec.Identita, sloupec.Delka, sloupec.Presnost, sloupec.Meritko, sloupec.Nullable);
  const String typDefinice = TextTypuAtributu(a);
  if (typKatalogu != typDefinice)
    PridejZmenu(tabulka, a.JmenoSys, kZmenaTypu({typKatalogu, typDefinice}),
                {kZmenSloupec, {tabulka, a.JmenoSys, typDefinice}}, pridatDoprostred);
}

// The server keeps a computed column's expression in its own form ("([a]+[b])" for "a+b"), so
// the texts compare as other expressions do. A stored column against a computed one never
// matches; two stored columns always do (the server version is asked only for computed ones).
bool Tx::ShodnyVypocet(StringView katalog, StringView definice) {
  if (katalog.empty() && definice.empty()) return true;
  const bool ulozenyK = JenMezery(katalog);
  const bool ulozenyD = JenMezery(definice);
  if (ulozenyK || ulozenyD) return ulozenyK == ulozenyD;
  return plgShodneVyrazy(katalog, definice, VerzeServeru());
}

// A column that cannot be altered in place: dropped before everything, added again at the end.
void Tx::ZmenaSloupce(const TplgAtributTabulky& a, const TplgKatalogSloupec& sloupec) {
  const String& tabulka = FTabulka->JmenoSys;
  const String& jmeno = a.JmenoSys;
  const auto popis = [&](TplgTxt text) { return Format(Text(text), {jmeno, jmeno}); };
  PridejZmenu(tabulka, jmeno, popis(kZmenaSmazani), Sql(kOdstranSloupec, {tabulka, plgJmenoSQL(sloupec.Sloupec)}),
              pridatUplneNaZacatek);
  if (!JenMezery(a.Pocitany)) {
    PridejZmenu(tabulka, jmeno, popis(kZmenaPridani),
                Format(u"ALTER TABLE %s ADD %s AS %s", {tabulka, jmeno, a.Pocitany}), pridatNaKonec);
    PridejZmenu(tabulka, jmeno, popis(kZmenaKodVDB),
                Format(u"/* ALTER TABLE %s ADD %s AS %s */", {tabulka, jmeno, plgTextKomentare(sloupec.Vyraz)}),
                pridatNaKonec);
  } else {
    PridejZmenu(tabulka, jmeno, popis(kZmenaPridani), SkriptPridejSloupec(tabulka, a, &PridavaneDefaulty_),
                pridatNaKonec);
  }
}

// --- Keys, foreign keys, defaults and checks ---------------------------------------------------------------

// Records a missing constraint with the statement that adds it (none for a prefix the kind does
// not add). Table and columns are read from the name.
void Tx::ChybejiciOmezeni(const Klic& k, uint32_t prvniPrefix, uint32_t druhyPrefix) {
  const KdeTabulka kde{.Definice = k.Definice, .StalaJmena = true};
  const auto pridej = [&](const Sql& sql) { PridejZmenu(k.Tabulka, k.Jmeno, kOmezeniChybi, sql, pridatDoprostred, kde); };
  const uint32_t prefix = Prefix(k.Jmeno);
  if (k.Jmeno.size() < 2 || (prefix != prvniPrefix && prefix != druhyPrefix)) return pridej(u"");
  const CastiJmena casti = CtiCasti(k.Jmeno);
  String carkami;
  const StringView sloupce = Carkami(casti.Sloupce, carkami);
  switch (prefix) {
    case Prefix(u"PK"):
      return pridej({kPridejPK, {casti.Tabulka, k.Jmeno, sloupce}});
    case Prefix(u"UQ"):
      return pridej({kPridejUQ, {casti.Tabulka, k.Jmeno, sloupce}});
    case Prefix(u"FK"):
      return pridej({kPridejFK, {casti.Tabulka, k.Jmeno, sloupce, k.CiziTabulka(), k.CiziAtributy()}});
    case Prefix(u"DF"):
      return pridej({kPridejDF, {k.Tabulka, k.Jmeno, k.Vyraz(), sloupce}});
    default:
      return pridej({kPridejCK, {k.Tabulka, k.Jmeno, k.Vyraz()}});
  }
}

void Tx::Prebytecne(StringView tabulka, StringView jmeno) {
  if (JenMezery(tabulka)) {
    PridejZmenu(plgNeznamaTabulka, jmeno, kOmezeniPrebyva, Sql(u""), pridatNaZacatek);
    return;
  }
  // One look-up finds the table among the definitions and in the plan.
  KdeTabulka kde;
  const NalezTabulky nalez = NajdiJmeno(tabulka, kde.Hash);
  kde.Definice = nalez.Definice;
  const StringView nazev =
      kde.Definice >= 0 ? StringView(definice_.Tabulky[static_cast<size_t>(kde.Definice)]->JmenoSys) : tabulka;
  kde.VPlanu = nalez.VPlanu;
  if (kde.VPlanu == kZadny)
    kde.VPlanu = kde.Definice >= 0 ? TabulkaDefinice(nazev, kde.Definice, kde.Hash, true)
                                   : TabulkaBezDefinice(tabulka, kde.Hash, false);
  String tabulkaSQL;
  String jmenoSQL;
  const StringView jmenoVPrikazu = plgJmenoSQL(jmeno, jmenoSQL);
  const int prikaz =
      ZaznamenejSql({kOdstranOmezeni, {plan_->JmenoSQL(kde.VPlanu, tabulka, tabulkaSQL), jmenoVPrikazu}},
                    plan_->PopisCislem(kOmezeniPrebyva, [&] { return Text(kOmezeniPrebyva); }));
  // A name the statement ends with as it stands is kept once: the key refers to it there.
  StringView klic = jmeno;
  if (!FPrepinat && jmenoVPrikazu.data() == jmeno.data()) {
    const StringView sql = plan_->prikazy[static_cast<size_t>(prikaz - 1)].Sql;
    klic = sql.substr(sql.size() - jmeno.size());
    kde.StalaJmena = true;
  }
  Zarad(nazev, klic, prikaz, pridatNaZacatek, kde);
}

void Tx::KontrolujOmezeni_PK_UQ(const TplgKatalogKlicu& SLdatabaze) {
  const std::vector<Klic>& d = PlatneDefinice().KliceAUnikatni;
  const auto c = SerazenyKatalog(SLdatabaze);
  const auto jmenoD = [](const Klic& k) -> StringView { return k.Jmeno; };
  const auto jmenoC = [](const TplgPolozkaKatalogu<String>* kat) -> StringView { return kat->Jmeno; };
  PorovnejSeznamy(
      d, c, jmenoD, jmenoC, TplgHledani::NejdriveDefinice,
      [](const Klic& k, const TplgPolozkaKatalogu<String>* kat) {
        return plgStejnaJmena(k.Jmeno, kat->Jmeno) && plgStejnaJmena(k.Tabulka, kat->Objekt);
      },
      [&](const Klic& k) {
        ChybejiciOmezeni(k, Prefix(u"PK"), Prefix(u"UQ"));
      },
      [&](const TplgPolozkaKatalogu<String>* kat) { Prebytecne(kat->Objekt, kat->Jmeno); });
}

void Tx::KontrolujOmezeni_FK(const TplgKatalogCizichKlicu& SLdatabaze) {
  const std::vector<Klic>& d = PlatneDefinice().CiziKlice;
  const auto c = SerazenyKatalog(SLdatabaze);
  const auto jmenoD = [](const Klic& k) -> StringView { return k.Jmeno; };
  const auto jmenoC = [](const TplgPolozkaKatalogu<TPomConstraintFKObject>* kat) -> StringView { return kat->Jmeno; };
  PorovnejSeznamy(
      d, c, jmenoD, jmenoC, TplgHledani::NejdriveDefinice,
      [&](const Klic& k, const TplgPolozkaKatalogu<TPomConstraintFKObject>* kat) {
        const TPomConstraintFKObject& o = kat->Objekt;
        if (!plgStejnaJmena(k.Jmeno, kat->Jmeno) ||
            !plgStejnaJmena(CtiCasti(kat->Jmeno).Tabulka, o.GetVlastniTabulka()) ||
            !plgStejnaJmena(k.CiziTabulka(), o.GetTabulka()) || !StejneSloupce(k.CiziAtributy(), o.GetAtributy()))
          return false;
        if (o.GetBlokovano() == 1)
          PridejZmenu(k.Tabulka, k.Jmeno, kCiziKlicVypnut, SkriptZapniOmezeni(k.Tabulka, k.Jmeno), pridatDoprostred,
                      {.Definice = k.Definice, .StalaJmena = true});
        return true;
      },
      [&](const Klic& k) { ChybejiciOmezeni(k, Prefix(u"FK"), Prefix(u"FK")); },
      [&](const TplgPolozkaKatalogu<TPomConstraintFKObject>* kat) {
        Prebytecne(kat->Objekt.GetVlastniTabulka(), kat->Jmeno);
      });
}

bool Tx::ShodaDefaultuNeboChecku(const Klic& d, const TplgPolozkaKatalogu<TPomConstraintObject>& c) {
  if (!plgStejnaJmena(d.Jmeno, c.Jmeno) || !plgStejnaJmena(d.Tabulka, c.Objekt.GetVlastniTabulka())) return false;
  const bool df = MaPrefix(d.Jmeno, u"DF");
  if (!df && !MaPrefix(d.Jmeno, u"CK")) return false;
  const StringView tabulka = d.Tabulka;
  const StringView definice = d.Vyraz();
  const String& katalog = c.Objekt.GetVyraz();
  const auto sloupce = [&] { return plgCtiJmenoOmezeni(d.Jmeno).Sloupce; };
  const auto zmeneno = [&](StringView vytvor, StringView komentar) {
    const String s = sloupce();
    PridejZmenu(tabulka, d.Jmeno, kOmezeniZmeneno,
                Format(u"ALTER TABLE %s DROP CONSTRAINT %s \r" + String(vytvor),
                       {tabulka, d.Jmeno, tabulka, d.Jmeno, definice, s}),
                pridatDoprostred, {.Definice = d.Definice, .StalaJmena = true});
    PridejZmenu(tabulka, d.Jmeno, kOmezeniZmenenoKod,
                Format(komentar, {tabulka, d.Jmeno, plgTextKomentare(katalog), s}), pridatDoprostred,
                {.Definice = d.Definice, .StalaJmena = true});
  };
  if (df) {
    // The catalog keeps a default in parentheses of its own.
    const StringView bezZavorek =
        katalog.size() >= 2 ? StringView(katalog).substr(1, katalog.size() - 2) : StringView();
    if (!plgShodneVyrazy(bezZavorek, definice, VerzeServeru()))
      zmeneno(u"ALTER TABLE %s ADD CONSTRAINT %s DEFAULT %s FOR %s", u"/* ALTER TABLE %s ADD CONSTRAINT %s DEFAULT %s FOR %s */");
    return true;
  }
  if (!plgShodnyCheck(katalog, definice, sloupce(), VerzeServeru()))
    zmeneno(u"ALTER TABLE %s ADD CONSTRAINT %s CHECK (%s)", u"/* ALTER TABLE %s ADD CONSTRAINT %s CHECK (%s) */");
  else if (c.Objekt.GetBlokovano() == 1)
    PridejZmenu(tabulka, d.Jmeno, kCheckVypnut, SkriptZapniOmezeni(tabulka, d.Jmeno), pridatDoprostred,
                {.Definice = d.Definice, .StalaJmena = true});
  return true;
}

void Tx::KontrolujDefaultyChecky(const TplgKatalogOmezeni& SLdatabaze) {
  const std::vector<Klic>& d = PlatneDefinice().DefaultyAChecky;
  const auto c = SerazenyKatalog(SLdatabaze);
  const auto jmenoD = [](const Klic& k) -> StringView { return k.Jmeno; };
  const auto jmenoC = [](const TplgPolozkaKatalogu<TPomConstraintObject>* kat) -> StringView { return kat->Jmeno; };
  PorovnejSeznamy(
      d, c, jmenoD, jmenoC, TplgHledani::NejdriveDefinice,
      [&](const Klic& k, const TplgPolozkaKatalogu<TPomConstraintObject>* kat) { return ShodaDefaultuNeboChecku(k, *kat); },
      [&](const Klic& k) {
        // A default created together with its new column is not added a second time.
        if (MaPrefix(k.Jmeno, u"DF") && PridavaneDefaulty_.Count() > 0 && PridavaneDefaulty_.IndexOf(k.Jmeno) >= 0)
          return;
        ChybejiciOmezeni(k, Prefix(u"DF"), Prefix(u"CK"));
      },
      [&](const TplgPolozkaKatalogu<TPomConstraintObject>* kat) {
        Prebytecne(kat->Objekt.GetVlastniTabulka(), kat->Jmeno);
      });
}

// --- Triggers -------------------------------------------------------------------------------------------------------

void Tx::KontrolujTriggers(const std::vector<TplgKatalogTextu>& SLdatabaze) {
  const auto trigger = [](StringView text) {
    Trigger t;
    t.Klic = TabulkaTriggeru(text) + u"." + JmenoTriggeru(text);
    t.Jmeno = JmenoTriggeruPuvodni(text);
    t.Tabulka = TabulkaTriggeruPuvodni(text);
    t.Text = String(text);
    t.Normalizovany = plgNormalizovanyText(text);
    return t;
  };
  std::vector<Trigger> d;
  for (const TplgTabulkaDef* t : PlatneDefinice().Tabulky) {
    if (t->DefiniceTriggeru.empty()) continue;
    plgKontrolaJmenaTriggeru(JmenoTriggeru(t->DefiniceTriggeru));
    d.push_back(trigger(t->DefiniceTriggeru));
    d.back().Tabulka = t->JmenoSys;
  }
  if (SameText(FTestDB, FAktDB)) {
    for (const TplgExterniTrigger* e : definice_.ExtTriggery) {
      if (!DefinicePlati(e->Legislativa)) continue;
      d.push_back(trigger(e->TriggerSkript));
      d.back().Tabulka = e->JmenoTabulky;
    }
  }
  std::vector<Trigger> c;
  for (const TplgKatalogTextu& k : SLdatabaze) {
    Trigger t = trigger(plgNormalizovanyText(k.Text));
    if (t.Jmeno.empty())
      throw Exception(Format(u"Katalog databáze vrátil trigger (id %d), jehož název nelze přečíst.", {k.Id}));
    t.Tabulka = t.Tabulka.empty() ? String(plgNeznamaTabulka) : String(JmenoTabulky(t.Tabulka));
    t.Vypnuty = k.Vypnuty;
    c.push_back(std::move(t));
  }
  const auto klic = [](const Trigger& t) -> StringView { return t.Klic; };
  SeradPodleJmena(d, klic);
  SeradPodleJmena(c, klic);
  PorovnejSeznamy(
      d, c, klic, klic, TplgHledani::NejdriveKatalog,
      [&](const Trigger& td, const Trigger& tc) {
        if (!SameText(td.Klic, tc.Klic)) return false;
        const String uzel = String(plgKlicTriggeru) + td.Jmeno;
        if (td.Normalizovany != tc.Normalizovany)
          PridejZmenu(td.Tabulka, uzel, kTriggerZmenen, ZmenNaAlter(td.Text), pridatNaKonec);
        if (tc.Vypnuty)
          PridejZmenu(td.Tabulka, uzel, kTriggerVypnut,
                      Format(u"ALTER TABLE %s ENABLE TRIGGER %s", {td.Tabulka, td.Jmeno}), pridatDoprostred);
        return true;
      },
      [&](const Trigger& td) {
        PridejZmenu(td.Tabulka, String(plgKlicTriggeru) + td.Jmeno, kTriggerChybi, td.Text, pridatNaKonec);
      },
      [&](const Trigger& tc) {
        PridejZmenu(tc.Tabulka, String(plgKlicTriggeru) + tc.Jmeno, kTriggerPrebyva,
                    Format(u"DROP TRIGGER %s", {plgJmenoSQL(tc.Jmeno)}), pridatNaZacatek);
      });
}

// --- Procedures and functions --------------------------------------------------------------------------------

std::vector<Tx::Objekt> Tx::DefiniceObjektu(bool funkce) const {
  std::vector<Objekt> d;
  const auto pridej = [&](const TplgMnozinaLegislativa& legislativa, const String& databaze, const String& text) {
    if (!DefinicePlati(legislativa)) return;
    if (!FTestDB.empty() && !SameText(databaze.empty() ? FAktDB : databaze, FTestDB)) return;
    const TplgJmenoObjektu j = funkce ? JmenoFunkce(text) : JmenoProcedury(text);
    if (funkce)
      plgKontrolaJmenaFunkce(j.Jmeno, definice_.Identifikator);
    else
      plgKontrolaJmenaProcedury(j.Jmeno, definice_.Identifikator);
    Objekt o{.Klic = j.Jmeno, .Jmeno = j.JmenoPuvodni, .Text = text};
    if (j.PoziceVlastnika) o.Text.insert(*j.PoziceVlastnika, u"dbo.");
    o.Normalizovany = plgNormalizovanyText(o.Text);
    d.push_back(std::move(o));
  };
  if (funkce)
    for (const TplgUzivatelskaFunkce* f : definice_.Funkce) pridej(f->Legislativa, f->Databaze, f->Text);
  else
    for (const TplgUlozenaProcedura* p : definice_.Procedury) pridej(p->Legislativa, p->Databaze, p->Text);
  return d;
}

void Tx::KontrolujUlozeneProcedury(const std::vector<TplgKatalogTextu>& SLdatabaze) { KontrolujObjekty(SLdatabaze, false); }

void Tx::KontrolujUzivatelskeFunkce(const std::vector<TplgKatalogTextu>& SLdatabaze) { KontrolujObjekty(SLdatabaze, true); }

void Tx::KontrolujObjekty(const std::vector<TplgKatalogTextu>& SLdatabaze, bool funkce) {
  std::vector<Objekt> d = DefiniceObjektu(funkce);
  std::vector<Objekt> c;
  for (const TplgKatalogTextu& k : SLdatabaze) {
    Objekt o{.Text = plgNormalizovanyText(k.Text)};
    o.Klic = (funkce ? JmenoFunkce(o.Text) : JmenoProcedury(o.Text)).Jmeno;
    o.Normalizovany = o.Text;
    c.push_back(std::move(o));
  }
  const auto klic = [](const Objekt& o) -> StringView { return o.Klic; };
  SeradPodleJmena(d, klic);
  SeradPodleJmena(c, klic);
  PorovnejSeznamy(
      d, c, klic, klic, TplgHledani::NejdriveKatalog,
      [&](const Objekt& od, const Objekt& oc) {
        if (od.Klic != oc.Klic) return false;
        if (od.Normalizovany != oc.Normalizovany)
          PridejDoSL_UProc(od.Jmeno, Text(funkce ? kFunkceZmenena : kProceduraZmenena), ZmenNaAlter(od.Text));
        return true;
      },
      [&](const Objekt& od) {
        PridejDoSL_UProc(od.Jmeno, Text(funkce ? kFunkceChybi : kProceduraChybi), od.Text);
        PridejDoSL_UProc(od.Jmeno, String(plgPopisPrav) + Text(funkce ? kFunkcePrava : kProceduraPrava),
                         SkriptPrava(funkce ? plgPravaFunkce : plgPravaProcedura, od.Jmeno));
      },
      [](const Objekt&) {});  // objects only the database has are left alone
}

// --- Indexes -------------------------------------------------------------------------------------------------------

void Tx::KontrolujIndex(const TplgKatalogIndexu& SLdatabaze) {
  const std::vector<Klic>& d = PlatneDefinice().Indexy;
  const auto c = SerazenyKatalog(SLdatabaze);
  std::vector<bool> pouzity(c.size(), false);
  size_t zacatek = 0;
  for (const Klic& i : d) {
    const StringView tabulka = i.Tabulka;
    const StringView jmeno = i.Jmeno;
    String normalizovane;
    const StringView sloupce = NormalizovaneSloupce(i.Atributy(), normalizovane);
    const bool clustered = i.Typ == coIndexClustered;
    int poradi = 1;
    while (zacatek < c.size() && (poradi = plgPorovnejJmena(c[zacatek]->Jmeno, tabulka)) < 0) ++zacatek;
    std::optional<size_t> nalez;
    for (size_t k = zacatek; k < c.size() && poradi == 0 && !nalez; ++k) {
      if (k > zacatek && !plgStejnaJmena(c[k]->Jmeno, tabulka)) break;
      if (!pouzity[k] && SameText(c[k]->Objekt.Atributy, sloupce)) nalez = k;
    }
    const StringView druh = clustered ? u"CLUSTERED" : u"NONCLUSTERED";
    if (!nalez) {
      PridejZmenu(tabulka, jmeno, kIndexChybi, {kVytvorIndex, {u"", druh, jmeno, tabulka, sloupce}}, pridatDoprostred,
                  {.Definice = i.Definice, .StalaJmena = true});
      continue;
    }
    pouzity[*nalez] = true;
    const TIndexKontrola& index = c[*nalez]->Objekt;
    if (!SameText(index.Jmeno, jmeno))
      PridejZmenu(tabulka, jmeno, kIndexPrejmenovan,
                  {kPrejmenujIndex, {plgNStr(String(tabulka) + u"." + index.Jmeno), plgNStr(jmeno)}}, pridatDoprostred,
                  {.Definice = i.Definice, .StalaJmena = true});
    // Dropped under the defined name: a rename recorded just before runs first.
    if (index.Clustered != clustered)
      PridejZmenu(tabulka, jmeno, kIndexZmenen,
                  {kVytvorIndex, {Format(u"DROP INDEX %s.%s", {tabulka, jmeno}), druh, jmeno, tabulka, sloupce}},
                  pridatDoprostred, {.Definice = i.Definice, .StalaJmena = true});
  }
}

// --- Recording ------------------------------------------------------------------------------------------------------

String Tx::Zabal(StringView sql) const {
  if (!FPrepinat) return String(sql);
  if (sql.empty()) return SkriptUse(FTestDB);
  return Format(u"%s\rEXEC(%s)", {SkriptUse(FTestDB), plgNStr(sql)});
}

void Tx::ZapomenPlatne() {
  platne_.reset();
}

void Tx::PridejDoSL_Tab(StringView ATab, StringView AAtr, StringView AText, StringView ASQL, int Pridat) {
  Zarad(ATab, AAtr, Zaznamenej(ASQL, plan_->TextPopisu(AText)), Pridat, KdeTabulka{});
}

void Tx::PridejZmenu(StringView ATab, StringView AAtr, TplgTxt popis, const Sql& sql, int Pridat) {
  PridejZmenu(ATab, AAtr, popis, sql, Pridat, KdeTabulka{});
}

void Tx::PridejZmenu(StringView ATab, StringView AAtr, TplgTxt popis, const Sql& sql, int Pridat,
                     const KdeTabulka& kde) {
  Zarad(ATab, AAtr, ZaznamenejSql(sql, plan_->PopisCislem(popis, [&] { return Text(popis); })), Pridat, kde);
}

void Tx::PridejZmenu(StringView ATab, StringView AAtr, StringView AText, const Sql& sql, int Pridat) {
  Zarad(ATab, AAtr, ZaznamenejSql(sql, plan_->TextPopisu(AText)), Pridat, KdeTabulka{});
}

int32_t Tx::TabulkaPlanu(StringView jmeno, KdeTabulka kde) {
  Plan& p = *plan_;
  if (kde.Definice >= 0) return TabulkaDefinice(jmeno, kde.Definice, kde.Hash, kde.StalaJmena);
  // A name alone: changes of one table named so usually come one after another.
  const bool jenJmeno = kde.Definice == KdeTabulka::kNevime && !kde.Hash;
  if (jenJmeno) {
    if (const int32_t t = p.PosledniJmenem(jmeno); t != kZadny) return t;
  }
  const NalezTabulky nalez = NajdiJmeno(jmeno, kde.Hash);
  int32_t t = nalez.VPlanu;
  if (t == kZadny)
    t = nalez.Definice >= 0 ? TabulkaDefinice(jmeno, nalez.Definice, kde.Hash, kde.StalaJmena)
                            : TabulkaBezDefinice(jmeno, kde.Hash, kde.StalaJmena);
  if (jenJmeno) p.ZapamatujPosledni(t);
  return t;
}

void Tx::Zarad(StringView ATab, StringView AAtr, int prikaz, int Pridat, const KdeTabulka& kde) {
  Plan& p = *plan_;
  int32_t tabulka = kde.VPlanu != kZadny ? kde.VPlanu : p.PodleDefinice(kde.Definice);
  if (tabulka == kZadny) tabulka = TabulkaPlanu(ATab, kde);
  p.Zarad(tabulka, AAtr, kde.StalaJmena, prikaz);
  switch (Pridat) {
    case pridatUplneNaZacatek:
      p.vynuceneOdstraneni.push_back(prikaz);
      break;
    case pridatNaZacatek:
      p.odstraneni.push_back(prikaz);
      break;
    case pridatNaKonec:
      p.naKonec.push_back(prikaz);
      break;
    default:
      p.doprostred.push_back(prikaz);
      break;
  }
}

void Tx::PridejDoSL_UProc(StringView AUProc, StringView AText, StringView ASQL) {
  const int prikaz = Zaznamenej(ASQL, plan_->TextPopisu(AText));
  plan_->Zarad(kZadny, AUProc, false, prikaz);
  plan_->naKonec.push_back(prikaz);
}

int Tx::Zaznamenej(StringView sql, int32_t popis) {
  return FPrepinat ? plan_->PridejPrikaz(Zabal(sql), popis) : plan_->PridejPrikaz(sql, popis);
}

int Tx::ZaznamenejSql(const Sql& sql, int32_t popis) {
  if (sql.Sablona == nullptr) return Zaznamenej(sql.Text, popis);
  if (FPrepinat) return Zaznamenej((*sql.Sablona)(sql.Argumenty), popis);
  return plan_->PridejPrikaz(*sql.Sablona, sql.Argumenty, popis);
}

const String& Tx::Text(TplgTxt cislo) {
  const auto [it, novy] = popisy_.try_emplace(cislo);
  if (novy) it->second = plgHlaska(cislo);
  return it->second;
}

int Tx::IndexZacatek() const { return static_cast<int>(plan_->vynuceneOdstraneni.size()); }

int Tx::IndexKonec() const { return static_cast<int>(plan_->naKonec.size()); }

int Tx::PocetPrikazu() const { return static_cast<int>(plan_->prikazy.size()); }

TplgPrikaz Tx::Prikaz(int id) const {
  if (id < 1 || id > PocetPrikazu()) throw std::out_of_range("Tx::Prikaz: no statement with this Id");
  return {id, plan_->prikazy[static_cast<size_t>(id - 1)].Sql};
}

const std::vector<TplgTabulkaZmen>& Tx::SL_Tab() const {
  // Every recording adds a statement: a tree built at another count is out of date.
  if (!FSL_Tab || stromTabPri_ != PocetPrikazu()) {
    stromTabPri_ = PocetPrikazu();
    std::vector<TplgTabulkaZmen> strom;
    strom.reserve(plan_->tabulky.size());
    for (size_t i = 0; i < plan_->tabulky.size(); ++i) {
      const Plan::Tabulka& t = plan_->tabulky[i];
      TplgTabulkaZmen& tabulka = strom.emplace_back(TplgTabulkaZmen{.Tabulka = String(StringView(t.Jmeno)), .Klice = {}});
      for (int32_t k = t.PrvniKlic; k != kZadny; k = plan_->uzly[static_cast<size_t>(k)].Dalsi)
        tabulka.Klice.push_back(
            {.Klic = String(StringView(plan_->uzly[static_cast<size_t>(k)].Jmeno)), .Popisy = plan_->PopisyUzlu(k)});
    }
    FSL_Tab = std::move(strom);
  }
  return *FSL_Tab;
}

const std::vector<TplgObjektZmen>& Tx::SL_UProc() const {
  if (!FSL_UProc || stromUProcPri_ != PocetPrikazu()) {
    stromUProcPri_ = PocetPrikazu();
    std::vector<TplgObjektZmen> objekty;
    for (int32_t o = plan_->objekty.PrvniKlic; o != kZadny; o = plan_->uzly[static_cast<size_t>(o)].Dalsi)
      objekty.push_back(
          {.Objekt = String(StringView(plan_->uzly[static_cast<size_t>(o)].Jmeno)), .Popisy = plan_->PopisyUzlu(o)});
    FSL_UProc = std::move(objekty);
  }
  return *FSL_UProc;
}

std::vector<int> Tx::PoradiXSL() const {
  std::vector<int> poradi;
  poradi.reserve(static_cast<size_t>(PocetPrikazu()));
  plan_->PoradiSkriptu([&](int id) { poradi.push_back(id); });
  return poradi;
}

std::vector<TplgPrikaz> Tx::XSL() const {
  std::vector<TplgPrikaz> skript(static_cast<size_t>(PocetPrikazu()));
  TplgPrikaz* dalsi = skript.data();
  plan_->PoradiSkriptu([&](int id) { *dalsi++ = {id, plan_->prikazy[static_cast<size_t>(id - 1)].Sql}; });
  return skript;
}

std::vector<String> Tx::XSLTexty() const {
  std::vector<String> texty;
  texty.reserve(static_cast<size_t>(PocetPrikazu()));
  plan_->PoradiSkriptu([&](int id) { texty.emplace_back(StringView(plan_->prikazy[static_cast<size_t>(id - 1)].Sql)); });
  return texty;
}

bool Tx::Konec(const TplgOknoZmen& okno, bool* bylZobrazen) const {
  const bool zobrazit = PocetPrikazu() > 0;
  if (bylZobrazen != nullptr) *bylZobrazen = zobrazit;
  if (!zobrazit) return true;
  return okno ? okno(*this) : false;
}
