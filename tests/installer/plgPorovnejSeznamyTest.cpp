// The sorted comparison with look-ahead: its fast walk gives exactly what a probe of every later
// entry gives, on lists that agree, diverge, share nothing or repeat names.
#include "installer/plgPorovnejSeznamy.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Polozka {
  String jmeno;
  int skupina;  // entries match when their names are the same and so is this
};

// What the walk reported, in order: "=d,c" a match, "-d" missing, "+c" superfluous.
using Udalosti = std::vector<std::string>;

// The walk as written: every look-ahead probes every later entry.
Udalosti Naivne(const std::vector<Polozka>& d, const std::vector<Polozka>& c, TplgHledani hledani) {
  Udalosti u;
  const auto shoda = [&](size_t i, size_t j) {
    const bool ano = SameText(d[i].jmeno, c[j].jmeno) && d[i].skupina == c[j].skupina;
    if (ano) u.push_back("=" + std::to_string(i) + "," + std::to_string(j));
    return ano;
  };
  size_t i = 0, j = 0;
  while (i < d.size() && j < c.size()) {
    if (shoda(i, j)) {
      ++i, ++j;
      continue;
    }
    std::optional<size_t> kD, kC;
    const auto hledejD = [&] {
      for (size_t k = i + 1; k < d.size(); ++k)
        if (shoda(k, j)) return std::optional<size_t>(k);
      return std::optional<size_t>();
    };
    const auto hledejC = [&] {
      for (size_t k = j + 1; k < c.size(); ++k)
        if (shoda(i, k)) return std::optional<size_t>(k);
      return std::optional<size_t>();
    };
    if (hledani == TplgHledani::NejdriveDefinice) {
      kD = hledejD();
      if (!kD) kC = hledejC();
    } else {
      kC = hledejC();
      if (!kC) kD = hledejD();
    }
    if (kD) {
      for (; i < *kD; ++i) u.push_back("-" + std::to_string(i));
      ++i, ++j;
    } else if (kC) {
      for (; j < *kC; ++j) u.push_back("+" + std::to_string(j));
      ++i, ++j;
    } else {
      u.push_back("-" + std::to_string(i++));
      u.push_back("+" + std::to_string(j++));
    }
  }
  for (; i < d.size(); ++i) u.push_back("-" + std::to_string(i));
  for (; j < c.size(); ++j) u.push_back("+" + std::to_string(j));
  return u;
}

Udalosti Rychle(const std::vector<Polozka>& d, const std::vector<Polozka>& c, TplgHledani hledani) {
  Udalosti u;
  const auto index = [](const std::vector<Polozka>& v, const Polozka& p) { return std::to_string(&p - v.data()); };
  const auto jmeno = [](const Polozka& p) -> StringView { return p.jmeno; };
  PorovnejSeznamy(
      d, c, jmeno, jmeno, hledani,
      [&](const Polozka& a, const Polozka& b) {
        const bool ano = SameText(a.jmeno, b.jmeno) && a.skupina == b.skupina;
        if (ano) u.push_back("=" + index(d, a) + "," + index(c, b));
        return ano;
      },
      [&](const Polozka& a) { u.push_back("-" + index(d, a)); },
      [&](const Polozka& b) { u.push_back("+" + index(c, b)); });
  return u;
}

std::vector<Polozka> Nahodny(std::mt19937& g, int pocet, int jmen, int skupin) {
  std::vector<Polozka> v;
  for (int n = 0; n < pocet; ++n) {
    const int k = std::uniform_int_distribution<int>(0, jmen - 1)(g);
    // Mixed letter case: names compare without regard to it.
    String jmeno = (k % 2 ? u"pk__t" : u"PK__T") + FromUtf8(std::to_string(k));
    v.push_back({jmeno, std::uniform_int_distribution<int>(0, skupin - 1)(g)});
  }
  std::stable_sort(v.begin(), v.end(), [](const Polozka& a, const Polozka& b) { return CompareText(a.jmeno, b.jmeno) < 0; });
  return v;
}

TEST(PorovnejSeznamy, RychlaChuzeDavaTotezCoProbaKazdehoNasledujiciho) {
  std::mt19937 g(20250301);
  for (int pokus = 0; pokus < 3000; ++pokus) {
    const int jmen = 1 + pokus % 12;
    const auto d = Nahodny(g, pokus % 9, jmen, 1 + pokus % 3);
    const auto c = Nahodny(g, (pokus / 9) % 9, jmen, 1 + pokus % 3);
    for (const TplgHledani h : {TplgHledani::NejdriveDefinice, TplgHledani::NejdriveKatalog})
      ASSERT_EQ(Rychle(d, c, h), Naivne(d, c, h)) << "pokus " << pokus;
  }
}

TEST(PorovnejSeznamy, PoradiHledaniRozhodujeOChybejicimAPrebytecnem) {
  // One name, two entries on each side that match crosswise.
  const std::vector<Polozka> d = {{u"X", 1}, {u"X", 0}};
  const std::vector<Polozka> c = {{u"X", 0}, {u"X", 1}};
  EXPECT_EQ(Rychle(d, c, TplgHledani::NejdriveDefinice), (Udalosti{"=1,0", "-0", "+1"}));
  EXPECT_EQ(Rychle(d, c, TplgHledani::NejdriveKatalog), (Udalosti{"=0,1", "+0", "-1"}));
}

// A match found by the look-ahead is recorded when it is found, before the entries it skips.
TEST(PorovnejSeznamy, ZbytkySeznamuChybejiAPrebyvaji) {
  const std::vector<Polozka> d = {{u"A", 0}, {u"B", 0}, {u"D", 0}};
  const std::vector<Polozka> c = {{u"b", 0}, {u"C", 0}, {u"E", 0}, {u"F", 0}};
  EXPECT_EQ(Rychle(d, c, TplgHledani::NejdriveDefinice), (Udalosti{"=1,0", "-0", "-2", "+1", "+2", "+3"}));
}

// The quick name comparisons agree with SameText and CompareText on pairs of names that differ in
// a few places (letters in another case, other characters, several in one group of four code
// units, beyond ASCII) or in length, at every position.
TEST(JmenaPorovnani, RychlePorovnaniSouhlasiSeSameTextACompareText) {
  std::mt19937 g(7);
  const std::u16string znaky = u"aAbBzZ_09[\u010C\u010D\u00E9\u00C9";
  const auto cislo = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(g); };
  const auto znak = [&] { return znaky[cislo(znaky.size() - 1)]; };
  const auto znamenko = [](int x) { return (x > 0) - (x < 0); };
  for (int pokus = 0; pokus < 20000; ++pokus) {
    String a;
    for (size_t i = cislo(20); i > 0; --i) a += znak();
    String b = a;
    for (size_t zmen = cislo(3); zmen > 0 && !b.empty(); --zmen) {
      char16_t& z = b[cislo(b.size() - 1)];
      z = cislo(1) ? UpperCase(String(1, z)) == String(1, z) ? LowerCase(String(1, z))[0] : UpperCase(String(1, z))[0]
                   : znak();
    }
    if (cislo(5) == 0) b.resize(cislo(b.size() + 3), u'a');
    ASSERT_EQ(plgStejnaJmena(a, b), SameText(a, b)) << ToUtf8(a) << " " << ToUtf8(b);
    ASSERT_EQ(znamenko(plgPorovnejJmena(a, b)), znamenko(CompareText(a, b))) << ToUtf8(a) << " " << ToUtf8(b);
    ASSERT_EQ(znamenko(plgPorovnejJmena(b, a)), znamenko(CompareText(b, a))) << ToUtf8(a) << " " << ToUtf8(b);
  }
}

}  // namespace
