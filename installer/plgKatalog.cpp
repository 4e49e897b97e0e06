// The installer's catalog queries and their readers.
#include "installer/plgKatalog.h"

#include <map>

#include "core/plgMain.h"
#include "ostrel/Ostrel.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "vcl/Forms.h"

namespace {

// Each query's %s takes a list already written in SQL, which goes inside IN(...). Only user tables
// (xtype 'U') match here.
constexpr StringView kExistujiciTabulky = u"SELECT name FROM sysobjects WHERE name IN(%s) AND xtype='U'";

// Returns the stored, non-computed columns of the listed tables: type, identity flag, nullability,
// precision, xprec and scale, in the positions plgCtiSloupce reads.
constexpr StringView kUlozeneSloupce =
    u"SELECT sysobjects.name,\rsyscolumns.name,\rsystypes.name,\rCOLUMNPROPERTY(sysobjects.id,syscolumns.name,'IsIdentity'),"
    u"\rsyscolumns.isnullable,\rsyscolumns.prec,\rsyscolumns.xprec,\rsyscolumns.scale\rFROM sysobjects\rJOIN syscolumns ON "
    u"sysobjects.id=syscolumns.id\rJOIN systypes ON syscolumns.xusertype=systypes.xusertype\rWHERE syscolumns.iscomputed=0 "
    u"and sysobjects.xtype='U' AND sysobjects.name IN(%s)\rORDER BY sysobjects.name";

// Computed columns add their definition in two 2000-character pieces, columns 8 and 9, each ended
// with '|'. Text past 4000 characters is not read.
constexpr StringView kPocitaneSloupce =
    u"SELECT sysobjects.name,\rsyscolumns.name,\rsystypes.name,\rCOLUMNPROPERTY(sysobjects.id,syscolumns.name,'IsIdentity'),"
    u"\rsyscolumns.isnullable,\rsyscolumns.prec,\rsyscolumns.xprec,\rsyscolumns.scale,\rsubstring(text,    1,2000) + '|',"
    u"\rsubstring(text, 2001,2000) + '|'\rFROM sysobjects\rJOIN syscolumns ON sysobjects.id=syscolumns.id\rJOIN systypes ON "
    u"syscolumns.xusertype=systypes.xusertype\rJOIN syscomments ON syscolumns.id=syscomments.id AND "
    u"syscolumns.colid=syscomments.number\rWHERE syscolumns.iscomputed=1 and sysobjects.xtype='U' AND sysobjects.name "
    u"IN(%s)\rORDER BY sysobjects.name";

// Returns primary-key and unique constraints, each with the name of its table.
constexpr StringView kKlice =
    u"SELECT sysobjects.name, o2.name FROM sysobjects, sysobjects o2 WHERE sysobjects.xtype IN('UQ','PK') AND o2.id = "
    u"sysobjects.parent_obj AND o2.name IN(%s)";

// Column 0 is the disabled flag, 1 the constraint name, 2 the referenced table, 3 to 18 the
// sixteen referenced key columns, and 19 the table that owns the foreign key. plgCtiCiziKlice
// reads them by these positions.
constexpr StringView kCiziKlice =
    u"SELECT OBJECTPROPERTY(constid,'CnstIsDisabled'),\rOBJECT_NAME(constid),\rOBJECT_NAME(rkeyid),\rCOL_NAME(rkeyid,rkey1),"
    u"\rCOL_NAME(rkeyid,rkey2),\rCOL_NAME(rkeyid,rkey3),\rCOL_NAME(rkeyid,rkey4),\rCOL_NAME(rkeyid,rkey5),\rCOL_NAME(rkeyid,"
    u"rkey6),\rCOL_NAME(rkeyid,rkey7),\rCOL_NAME(rkeyid,rkey8),\rCOL_NAME(rkeyid,rkey9),\rCOL_NAME(rkeyid,rkey10),\rCOL_NAME("
    u"rkeyid,rkey11),\rCOL_NAME(rkeyid,rkey12),\rCOL_NAME(rkeyid,rkey13),\rCOL_NAME(rkeyid,rkey14),\rCOL_NAME(rkeyid,rkey15),"
    u"\rCOL_NAME(rkeyid,rkey16),\rOBJECT_NAME(fkeyid)\rFROM sysreferences\rJOIN sysobjects ON fkeyid=id WHERE name IN(%s)";

// Returns defaults and checks with their text. One constraint can come in several rows, which
// plgCtiDefaultyAChecky merges by name.
constexpr StringView kDefaultyAChecky =
    u"SELECT sysobjects.name,\rsyscomments.text,\rOBJECTPROPERTY(sysobjects.id,'CnstIsDisabled'),\ro2.name\rFROM "
    u"sysobjects,syscomments,sysobjects o2\rWHERE sysobjects.id=syscomments.id\rAND sysobjects.xtype IN('D','C')\rAND "
    u"o2.id=sysobjects.parent_obj\rAND o2.name IN(%s)";

// The four placeholders are the table list, LIKE or NOT LIKE, and the two pieces around the table
// name. The trigger name is thus compared with et_, then the table name, then any tail. Ordering
// by id and colid keeps each trigger's pieces in sequence.
constexpr StringView kTriggery =
    u"SELECT syscomments.id,\rOBJECTPROPERTY(sysobjects.id,'ExecIsTriggerDisabled'),\rSUBSTRING(text,    1, 2000) + "
    u"N'|',\rSUBSTRING(text, 2001, 2000) + N'|'\rFROM sysobjects, syscomments, sysobjects o2\rWHERE "
    u"sysobjects.xtype='TR'\rAND sysobjects.id=syscomments.id\rAND o2.id=sysobjects.parent_obj\rAND o2.name "
    u"IN(%s)\rAND sysobjects.name %s %s+o2.name+%s\rORDER BY syscomments.id,syscomments.colid";

// The layout is the trigger query's without the flag: the id, then two text pieces.
constexpr StringView kProcedury =
    u"SELECT c.id,\rSUBSTRING(text,    1, 2000) + N'|',\rSUBSTRING(text, 2001, 2000) + N'|'\rFROM sysobjects\rJOIN "
    u"syscomments c ON sysobjects.id=c.id\rWHERE sysobjects.name IN(%s) AND sysobjects.xtype='P'\rORDER BY c.id,c.colid";

// Matches scalar, inline and table-valued functions.
constexpr StringView kFunkce =
    u"SELECT c.id,\rSUBSTRING(text,    1, 2000) + N'|',\rSUBSTRING(text, 2001, 2000) + N'|'\rFROM sysobjects\rJOIN "
    u"syscomments c ON sysobjects.id=c.id\rWHERE sysobjects.name IN(%s) AND sysobjects.xtype IN('FN','IF','TF')\rORDER "
    u"BY c.id, c.colid";

// Returns non-unique, non-statistics indexes (indid 1 to 254) with up to eight key columns, on
// tables whose name matches the LIKE pattern.
constexpr StringView kIndexy =
    u"SELECT name, OBJECT_NAME(id),\rINDEXPROPERTY(id,name,'IsClustered'),\rINDEX_COL(OBJECT_NAME(id),indid,1),"
    u"\rINDEX_COL(OBJECT_NAME(id),indid,2),\rINDEX_COL(OBJECT_NAME(id),indid,3),\rINDEX_COL(OBJECT_NAME(id),indid,4),"
    u"\rINDEX_COL(OBJECT_NAME(id),indid,5),\rINDEX_COL(OBJECT_NAME(id),indid,6),\rINDEX_COL(OBJECT_NAME(id),indid,7),"
    u"\rINDEX_COL(OBJECT_NAME(id),indid,8)\rFROM sysindexes\rWHERE indid BETWEEN 1 AND 254\rAND "
    u"INDEXPROPERTY(id,name,'IsStatistics')=0\rAND INDEXPROPERTY(id, name, 'IsUnique')=0\rAND OBJECT_NAME(id) LIKE %s";

// One answer row being read: values by position, with the query's name for error texts.
class Radek {
 public:
  // A row holds a reference to the query, so it is valid only during ProKazdyRadek's callback. The
  // readers pass literals for co, which outlive the row.
  Radek(const OxQuery& dotaz, StringView co) : dotaz_(dotaz), co_(co) {}

  // A text; NULL reads as empty.
  String Text(int32_t sloupec) const {
    const Variant v = dotaz_.GetField(sloupec);
    return v.IsNullOrEmpty() ? String() : v.ToString();
  }
  // A name that must be there; `objekt` says whose it is.
  String Jmeno(int32_t sloupec, StringView objekt) const {
    String jmeno = Text(sloupec);
    // A name that is blank after trimming counts as missing. An empty objekt is shown as ?.
    if (Trim(jmeno).empty())
      throw Exception(Format(u"Katalog databáze vrátil %s bez názvu (%s).", {co_, objekt.empty() ? StringView(u"?") : objekt}));
    return jmeno;
  }
  // A number; NULL reads as 0.
  int Cislo(int32_t sloupec, StringView objekt) const {
    const Variant v = dotaz_.GetField(sloupec);
    if (v.IsNullOrEmpty()) return 0;
    try {
      // A value that does not convert is raised again with the query's name and the object,
      // keeping the original message.
      return v.ToInt();
    } catch (const Exception& e) {
      throw Exception(Format(u"Katalog databáze vrátil u %s %s neplatné číslo: %s", {co_, objekt, e.Message()}));
    }
  }
  // One piece of a text that the query ends with "|" so that trailing blanks survive.
  String Kus(int32_t sloupec) const {
    String kus = Text(sloupec);
    // Only one trailing | is removed: a piece read as 'abc  |' gives 'abc  ', keeping both blanks.
    if (!kus.empty() && kus.back() == u'|') kus.pop_back();
    return kus;
  }

 private:
  const OxQuery& dotaz_;
  StringView co_;
};

// Runs the query and hands every row to `radek`, serving window messages between rows.
template <class F>
void ProKazdyRadek(const Ostrel& session, const String& sql, StringView co, F radek) {
  const OxQuery dotaz = session.OpenSql(sql);
  while (!dotaz.Eof()) {
    radek(Radek(dotaz, co));
    // Messages are served between rows, so the application's windows stay responsive during long
    // catalog reads.
    Application().ProcessMessages();
    dotaz.Next();
  }
}

// Texts kept in several catalog rows: the rows of one id are joined in their order.
std::vector<TplgKatalogTextu> CtiTexty(const Ostrel& session, const String& sql, StringView co, bool sPriznakem) {
  std::vector<TplgKatalogTextu> texty;
  std::map<int, size_t> podleId;
  ProKazdyRadek(session, sql, co, [&](const Radek& r) {
    const int id = r.Cislo(0, u"id");
    const int prvniKus = sPriznakem ? 2 : 1;
    // Texts keep the order in which their ids first appear. The map only finds the slot of an id
    // already seen.
    auto [it, novy] = podleId.try_emplace(id, texty.size());
    if (novy) texty.push_back({.Id = id});
    TplgKatalogTextu& t = texty[it->second];
    // With the flag, a text is disabled when any of its rows carries 1.
    if (sPriznakem) t.Vypnuty = t.Vypnuty || r.Cislo(1, Format(u"id %d", {id})) == 1;
    // Rows of one id arrive in colid order, so two rows for id 7 append their four pieces into a
    // single text for 7.
    t.Text += r.Kus(prvniKus) + r.Kus(prvniKus + 1);
  });
  return texty;
}

}  // namespace

// --- Query texts ---------------------------------------------------------------------------------

String plgDotazExistujiciTabulky(StringView tabulky) { return Format(kExistujiciTabulky, {tabulky}); }
String plgDotazSloupcu(StringView tabulky, bool pocitane) {
  return Format(pocitane ? kPocitaneSloupce : kUlozeneSloupce, {tabulky});
}
String plgDotazKlicu(StringView tabulky) { return Format(kKlice, {tabulky}); }
String plgDotazCizichKlicu(StringView tabulky) { return Format(kCiziKlice, {tabulky}); }
String plgDotazDefaultuAChecku(StringView tabulky) { return Format(kDefaultyAChecky, {tabulky}); }
String plgDotazTriggeru(StringView tabulky, bool hostitelske) {
  // hostitelske chooses LIKE: true keeps triggers that match the et_ pattern, and false keeps all
  // the others.
  return Format(kTriggery, {tabulky, hostitelske ? u"LIKE" : u"NOT LIKE", plgNStr(u"et_"), plgNStr(u"%")});
}
String plgDotazProcedur(StringView jmena, bool funkce) { return Format(funkce ? kFunkce : kProcedury, {jmena}); }
// The prefix gets a trailing %, so the query matches every table whose name starts with it.
String plgDotazIndexu(StringView prefixTabulek) { return Format(kIndexy, {plgNStr(String(prefixTabulek) + u"%")}); }

// --- Catalog objects ----------------------------------------------------------------------------------

TPomConstraintFKObject::TPomConstraintFKObject(String tabulka, StringView atributy, int blokovano, String vlastniTabulka)
    : FTabulka(std::move(tabulka)),
      FAtributy(StringReplace(Trim(atributy), u" ", u",", ReplaceFlags::All)),
      FBlokovano(blokovano),
      FVlastniTabulka(std::move(vlastniTabulka)) {}

// --- Readers ---------------------------------------------------------------------------------------

std::vector<String> plgCtiExistujiciTabulky(const Ostrel& session, StringView tabulky) {
  std::vector<String> jmena;
  // Every returned name must be non-empty. Otherwise the whole read fails with an exception.
  ProKazdyRadek(session, plgDotazExistujiciTabulky(tabulky), u"tabulku",
                [&](const Radek& r) { jmena.push_back(r.Jmeno(0, u"sysobjects")); });
  return jmena;
}

std::vector<TplgKatalogSloupec> plgCtiSloupce(const Ostrel& session, StringView tabulky, bool pocitane) {
  std::vector<TplgKatalogSloupec> sloupce;
  ProKazdyRadek(session, plgDotazSloupcu(tabulky, pocitane), u"sloupec", [&](const Radek& r) {
    TplgKatalogSloupec s;
    s.Tabulka = r.Jmeno(0, u"syscolumns");
    s.Sloupec = r.Jmeno(1, Format(u"tabulka %s", {s.Tabulka}));
    // Errors about the remaining fields name the column as table.column.
    const String objekt = s.Tabulka + u"." + s.Sloupec;
    s.Typ = r.Jmeno(2, objekt);
    s.Identita = r.Cislo(3, objekt) == 1;
    s.Nullable = r.Cislo(4, objekt) == 1;
    // A NULL precision, xprec or scale reads as 0.
    s.Delka = r.Cislo(5, objekt);
    s.Presnost = r.Cislo(6, objekt);
    s.Meritko = r.Cislo(7, objekt);
    s.Pocitany = pocitane;
    // Only computed columns carry a definition; stored ones keep Vyraz empty.
    if (pocitane) s.Vyraz = r.Kus(8) + r.Kus(9);
    sloupce.push_back(std::move(s));
  });
  return sloupce;
}

TplgKatalogKlicu plgCtiKlice(const Ostrel& session, StringView tabulky) {
  TplgKatalogKlicu klice;
  ProKazdyRadek(session, plgDotazKlicu(tabulky), u"klíč", [&](const Radek& r) {
    // The owning table may be empty; only the key's own name is required.
    const String vlastnik = r.Text(1);
    klice.push_back({r.Jmeno(0, Format(u"tabulka %s", {vlastnik})), vlastnik});
  });
  return klice;
}

TplgKatalogCizichKlicu plgCtiCiziKlice(const Ostrel& session, StringView tabulky) {
  TplgKatalogCizichKlicu klice;
  ProKazdyRadek(session, plgDotazCizichKlicu(tabulky), u"cizí klíč", [&](const Radek& r) {
    const String vlastnik = r.Text(19);
    const String jmeno = r.Jmeno(1, Format(u"tabulka %s", {vlastnik}));
    String sloupce;
    // The sixteen slots are joined with single spaces. TPomConstraintFKObject then trims the
    // result and turns the spaces into commas, so keys A and B give 'A B' followed by fourteen
    // blanks, and finally 'A,B'.
    for (int32_t i = 3; i <= 18; ++i) sloupce += (i > 3 ? u" " : u"") + r.Text(i);
    klice.push_back({jmeno, TPomConstraintFKObject(r.Text(2), sloupce, r.Cislo(0, jmeno), vlastnik)});
  });
  return klice;
}

TplgKatalogOmezeni plgCtiDefaultyAChecky(const Ostrel& session, StringView tabulky) {
  TplgKatalogOmezeni omezeni;
  std::map<String, size_t> podleJmena;
  ProKazdyRadek(session, plgDotazDefaultuAChecku(tabulky), u"omezení", [&](const Radek& r) {
    const String vlastnik = r.Text(3);
    const String jmeno = r.Jmeno(0, Format(u"tabulka %s", {vlastnik}));
    // Names are matched without regard to letter case. The first row supplies text, disabled flag
    // and owner; later rows with the same name only add their text.
    const auto [it, novy] = podleJmena.try_emplace(UpperCase(jmeno), omezeni.size());
    if (novy)
      omezeni.push_back({jmeno, TPomConstraintObject(r.Text(1), r.Cislo(2, jmeno), vlastnik)});
    else
      omezeni[it->second].Objekt.PridejVyraz(r.Text(1));
  });
  return omezeni;
}

std::vector<TplgKatalogTextu> plgCtiTriggery(const Ostrel& session, StringView tabulky, bool hostitelske) {
  // Triggers carry the disabled flag in column 1, and their text starts at column 2.
  return CtiTexty(session, plgDotazTriggeru(tabulky, hostitelske), u"trigger", true);
}

std::vector<TplgKatalogTextu> plgCtiProcedury(const Ostrel& session, StringView jmena, bool funkce) {
  // funkce selects both the query and the word used in error texts.
  return CtiTexty(session, plgDotazProcedur(jmena, funkce), funkce ? u"funkci" : u"proceduru", false);
}

TplgKatalogIndexu plgCtiIndexy(const Ostrel& session, StringView prefixTabulek) {
  TplgKatalogIndexu indexy;
  ProKazdyRadek(session, plgDotazIndexu(prefixTabulek), u"index", [&](const Radek& r) {
    const String tabulka = r.Jmeno(1, u"sysindexes");
    TIndexKontrola index{.Jmeno = r.Jmeno(0, Format(u"tabulka %s", {tabulka}))};
    index.Clustered = r.Cislo(2, index.Jmeno) == 1;
    for (int32_t i = 3; i <= 10; ++i) {
      const String sloupec = r.Text(i);
      // Slots beyond the index's last key column come back empty and are skipped, so key columns
      // A, B and C give 'A,B,C'.
      if (sloupec.empty()) continue;
      if (!index.Atributy.empty()) index.Atributy += u",";
      index.Atributy += sloupec;
    }
    indexy.push_back({tabulka, std::move(index)});
  });
  return indexy;
}
