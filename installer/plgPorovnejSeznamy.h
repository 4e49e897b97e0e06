// The sorted comparison of the schema check: a list of definitions D against a catalog list C,
// both sorted by name (CompareText), walked in one pass with look-ahead.
//
// Where D[i] and C[j] do not match, the walk looks ahead for the first match of C[j] among
// D[i+1..] and of D[i] among C[j+1..] (in the order `hledani` gives); a match found in D makes
// D[i..k-1] missing, one found in C makes C[j..k-1] superfluous; no match makes D[i] missing and
// C[j] superfluous. What is left at the end of either list is missing or superfluous.
//
// Contract of `shoda(d, c)`: it may record changes for a matching pair, answers false without side
// effects otherwise, and never matches two entries whose names differ (SameText). That is what
// makes the walk fast without changing its outcome: a look-ahead only probes the entries that
// carry the other entry's name, which sit together in the sorted list, so the first match it finds
// is the first match a probe of every entry would find. Lists that share nothing cost O(n).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "rtl/String.h"

// --- Names, compared as SameText and CompareText compare them (ASCII letters without regard to
// case), and quicker for the usual names that are spelled alike up to a point: the common
// beginning is passed four characters at a time, and only the rest is compared letter by letter.

// The position of the first code unit in which a and b differ (a.size() when b begins with a).
inline size_t plgPrvniRozdil(StringView a, StringView b) {
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    uint64_t x = 0;
    uint64_t y = 0;
    std::memcpy(&x, a.data() + i, sizeof x);
    std::memcpy(&y, b.data() + i, sizeof y);
    if (x != y) {
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(x ^ y) : std::countl_zero(x ^ y);
      return i + static_cast<size_t>(bit) / 16;
    }
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// A code unit as SameText and CompareText fold it.
constexpr char16_t plgSlozenyZnak(char16_t z) { return z >= u'a' && z <= u'z' ? static_cast<char16_t>(z - 32) : z; }

inline bool plgStejnaJmena(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  const size_t i = plgPrvniRozdil(a, b);
  return i == a.size() || SameText(a.substr(i), b.substr(i));
}

inline int plgPorovnejJmena(StringView a, StringView b) {
  const size_t i = plgPrvniRozdil(a, b);
  if (i == a.size() || i == b.size()) return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
  const char16_t x = plgSlozenyZnak(a[i]);
  const char16_t y = plgSlozenyZnak(b[i]);
  if (x != y) return x < y ? -1 : 1;
  return CompareText(a.substr(i + 1), b.substr(i + 1));
}

enum class TplgHledani {
  NejdriveDefinice,  // keys, foreign keys, defaults and checks
  NejdriveKatalog,   // triggers, procedures and functions
};

namespace plg_porovnani {

using Blok = std::pair<size_t, size_t>;  // [from, to) of the entries with one name

// For every entry of `d`, the block of entries of `c` with the same name, and for every entry of
// `c` its block in `d`: one merge of the two sorted lists, one name comparison per step.
template <class D, class C, class JmenoD, class JmenoC>
std::pair<std::vector<Blok>, std::vector<Blok>> BlokyStejnychJmen(const std::vector<D>& d, const std::vector<C>& c,
                                                                 JmenoD jmenoD, JmenoC jmenoC) {
  std::vector<Blok> vC(d.size());  // for D[i]: its block in C
  std::vector<Blok> vD(c.size());  // for C[j]: its block in D
  size_t i = 0;
  size_t j = 0;
  while (i < d.size() && j < c.size()) {
    const StringView jmeno = jmenoD(d[i]);
    const int poradi = plgPorovnejJmena(jmeno, jmenoC(c[j]));
    if (poradi < 0) {
      vC[i++] = {j, j};
    } else if (poradi > 0) {
      vD[j] = {i, i};
      ++j;
    } else {
      Blok blokD{i, i + 1};
      while (blokD.second < d.size() && plgStejnaJmena(jmenoD(d[blokD.second]), jmeno)) ++blokD.second;
      Blok blokC{j, j + 1};
      while (blokC.second < c.size() && plgStejnaJmena(jmenoC(c[blokC.second]), jmeno)) ++blokC.second;
      for (; i < blokD.second; ++i) vC[i] = blokC;
      for (; j < blokC.second; ++j) vD[j] = blokD;
    }
  }
  for (; i < d.size(); ++i) vC[i] = {c.size(), c.size()};
  for (; j < c.size(); ++j) vD[j] = {d.size(), d.size()};
  return {std::move(vD), std::move(vC)};
}

// The first k in the block, after `za`, for which `shoda(k)` holds.
template <class F>
std::optional<size_t> PrvniShoda(Blok blok, size_t za, F shoda) {
  for (size_t k = std::max(za + 1, blok.first); k < blok.second; ++k)
    if (shoda(k)) return k;
  return std::nullopt;
}

}  // namespace plg_porovnani

template <class D, class C, class JmenoD, class JmenoC, class Shoda, class Chybi, class Prebyva>
void PorovnejSeznamy(const std::vector<D>& d, const std::vector<C>& c, JmenoD jmenoD, JmenoC jmenoC,
                     TplgHledani hledani, Shoda shoda, Chybi chybi, Prebyva prebyva) {
  using namespace plg_porovnani;
  const auto bloky = BlokyStejnychJmen(d, c, jmenoD, jmenoC);
  const std::vector<Blok>& vD = bloky.first;   // for C[j]: its block in D
  const std::vector<Blok>& vC = bloky.second;  // for D[i]: its block in C
  const auto prazdny = [](const Blok& b) { return b.first == b.second; };
  size_t i = 0;
  size_t j = 0;
  while (i < d.size() && j < c.size()) {
    // An entry whose name the other list lacks matches nothing there: no probe needed.
    if (!prazdny(vC[i]) && !prazdny(vD[j]) && shoda(d[i], c[j])) {
      ++i;
      ++j;
      continue;
    }
    const auto hledejVD = [&] { return PrvniShoda(vD[j], i, [&](size_t k) { return shoda(d[k], c[j]); }); };
    const auto hledejVC = [&] { return PrvniShoda(vC[i], j, [&](size_t k) { return shoda(d[i], c[k]); }); };
    std::optional<size_t> kD;
    std::optional<size_t> kC;
    if (hledani == TplgHledani::NejdriveDefinice) {
      kD = hledejVD();
      if (!kD) kC = hledejVC();
    } else {
      kC = hledejVC();
      if (!kC) kD = hledejVD();
    }
    if (kD) {
      for (; i < *kD; ++i) chybi(d[i]);
      ++i;
      ++j;
    } else if (kC) {
      for (; j < *kC; ++j) prebyva(c[j]);
      ++i;
      ++j;
    } else {
      chybi(d[i++]);
      prebyva(c[j++]);
    }
  }
  for (; i < d.size(); ++i) chybi(d[i]);
  for (; j < c.size(); ++j) prebyva(c[j]);
}
