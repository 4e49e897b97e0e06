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
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "rtl/String.h"

enum class TplgHledani {
  NejdriveDefinice,  // keys, foreign keys, defaults and checks
  NejdriveKatalog,   // triggers, procedures and functions
};

namespace plg_porovnani {

using Blok = std::pair<size_t, size_t>;  // [from, to) of the entries with one name

// For every entry of `a`, the block of entries of `b` with the same name.
template <class A, class B, class JmenoA, class JmenoB>
std::vector<Blok> BlokyStejnychJmen(const std::vector<A>& a, const std::vector<B>& b, JmenoA jmenoA, JmenoB jmenoB) {
  std::vector<Blok> bloky(a.size());
  size_t od = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const StringView jmeno = jmenoA(a[i]);
    while (od < b.size() && CompareText(jmenoB(b[od]), jmeno) < 0) ++od;
    size_t po = od;
    while (po < b.size() && CompareText(jmenoB(b[po]), jmeno) == 0) ++po;
    bloky[i] = {od, po};
  }
  return bloky;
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
  const std::vector<Blok> vD = BlokyStejnychJmen(c, d, jmenoC, jmenoD);  // for C[j]: its block in D
  const std::vector<Blok> vC = BlokyStejnychJmen(d, c, jmenoD, jmenoC);  // for D[i]: its block in C
  size_t i = 0;
  size_t j = 0;
  while (i < d.size() && j < c.size()) {
    if (shoda(d[i], c[j])) {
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
