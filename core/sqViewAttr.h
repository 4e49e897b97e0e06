// The attribute-definition codec: the host's serialised form of a browse's column definitions,
// which the registration of a plug-in browse stores in TabObecnyPrehled.DefAttrs.
//
// One column is its 24 fields joined by U+0001 in a fixed order; a browse is its columns joined
// by a single CR. Integers are decimal, flags 0 or 1. Only the two multi-line fields (Konverze,
// Bublina) are transformed: each CR LF, then each remaining CR, becomes U+0002. Nothing else is
// escaped, so no field may hold U+0001 and no other field may hold a line break.
#pragma once

#include <cstdint>
#include <span>

#include "rtl/String.h"

// One column of a browse as the host describes it. A new object holds the host's defaults.
class T_OP_DefiniceAtributu {
 public:
  String JmenoSys;
  String VerejnyNazev;
  String VerejnyNazevZkr;
  int32_t Sirka = 0;
  String Maska;
  bool Verejny = true;
  bool Sumovat = false;
  bool ProTisk = true;
  int32_t ZobrazeniPoradi = 1024;
  bool Klic = false;
  bool Vyzadovany = false;
  String Konverze;  // may span lines
  String OstrelAttr;
  int32_t SysFiltr = 0;
  int32_t TrideniPoradi = 0;
  int32_t TrideniTyp = 0;
  bool JeToObrazek = false;
  bool ProcPruh = false;
  bool Barva = false;
  bool Stav = false;
  String Skupina;
  String Bublina;  // may span lines
  bool JeToRTF = false;
  bool JeToHyperLink = false;

  // The column's serialised form.
  String Zakoduj() const;
};

// The serialised form of a browse: the columns in list order, one CR between two of them, none
// at the end; empty for no columns.
String plgZakodujDefinice(std::span<const T_OP_DefiniceAtributu> sloupce);
