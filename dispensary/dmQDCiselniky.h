// Browse actions that the dispensary places on eight host browses (employees, organizations, work
// centres, production operations, stock items, orders, cost centres, production orders): from a
// row of such a browse, "Pohyby nářadí" opens the tool movements that concern it and "Zapůjčené
// nářadí" the tools it still has on loan (outstanding, not consumed; on realized documents except
// for stock items), both in the "Brenol" submenu. The classes form one family and differ only in
// the GUIDs and the conditions of the two actions. Without a current row neither does anything;
// with no row marked the condition is bound by the host to the current row, else it lists the
// marked IDs (as integers). They serve commands on host browses: no main table, no standard actions.
#pragma once

#include "framework/plgAkce_Korvex.h"

// What one class of the family gives its two actions: the GUIDs and the browse conditions for
// the current row and for the marked rows (%s = the marked IDs).
struct TdmNaradiCiselnikuDef {
  StringView GUIDPohybyNaradi;
  StringView GUIDZapujceneNaradi;
  StringView PohybyAktualni;
  StringView PohybyOznacene;
  StringView ZapujceneAktualni;
  StringView ZapujceneOznacene;
};

// The common part of the family.
class TdmNaradiCiselniku : public TplgAkcePrehledu_Korvex {
 protected:
  TdmNaradiCiselniku(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor, const TdmNaradiCiselnikuDef& def);

 private:
  // Opens the plug-in browse with the condition for the current or the marked rows.
  void Otevri(TplgBrowse prehled, StringView aktualni, StringView oznacene);

  const TdmNaradiCiselnikuDef& FDef;
};

// Host browse 86, employees.
class TdmCisZam : public TdmNaradiCiselniku {
 public:
  TdmCisZam(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmCisZam(const Ostrel& ostrel, const TplgExtAkceDef& definice);
};

// Host browse 1, organizations.
class TdmCisOrg : public TdmNaradiCiselniku {
 public:
  TdmCisOrg(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmCisOrg(const Ostrel& ostrel, const TplgExtAkceDef& definice);
};

// Host browse 11022, work centres.
class TdmCPraco : public TdmNaradiCiselniku {
 public:
  TdmCPraco(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmCPraco(const Ostrel& ostrel, const TplgExtAkceDef& definice);
};

// Host browse 11051, production operations.
class TdmVyrOper : public TdmNaradiCiselniku {
 public:
  TdmVyrOper(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmVyrOper(const Ostrel& ostrel, const TplgExtAkceDef& definice);
};

// Host browse 8, stock items.
class TdmStavSkladu : public TdmNaradiCiselniku {
 public:
  TdmStavSkladu(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmStavSkladu(const Ostrel& ostrel, const TplgExtAkceDef& definice);
};

// Host browse 59, orders.
class TdmZakazka : public TdmNaradiCiselniku {
 public:
  TdmZakazka(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmZakazka(const Ostrel& ostrel, const TplgExtAkceDef& definice);
};

// Host browse 4, warehouses and cost centres.
class TdmStrom : public TdmNaradiCiselniku {
 public:
  TdmStrom(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmStrom(const Ostrel& ostrel, const TplgExtAkceDef& definice);
};

// Host browse 11011, production orders.
class TdmPrikaz : public TdmNaradiCiselniku {
 public:
  TdmPrikaz(const Ostrel& ostrel, TplgBrowse browse, TplgEditorClass editor);
  TdmPrikaz(const Ostrel& ostrel, const TplgExtAkceDef& definice);
};
