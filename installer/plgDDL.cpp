// DDL of the plug-in's tables: type texts, constraint completion, statement builders and the
// name readers of trigger, procedure and function texts.
#include "installer/plgDDL.h"

#include <array>
#include <vector>

#include "core/plgMain.h"
#include "definitions/plgKontrolaDefinic.h"
#include "definitions/plgVyhledani.h"
#include "rtl/Convert.h"
#include "rtl/Format.h"
#include "sysrt/WindowDriver.h"
#include "sysrt/sysrt.h"

namespace {

constexpr StringView kChyba = u"!chyba!";

// Blanks for the name readers: line breaks and tabs count as blanks, so a name ends at them too.
bool JeMezera(char16_t c) { return c == u' ' || c == u'\r' || c == u'\n' || c == u'\t'; }

// Positions in a text: [od, do_). Upper-casing keeps positions, so a range found in the upper-case
// text cuts the same characters out of the original.
struct Usek {
  size_t od = 0;
  size_t do_ = 0;
  bool prazdny() const { return do_ <= od; }
};

// The text upper-cased, line breaks and tabs as blanks: the one-line form the readers search in.
String JednaRadka(StringView text) {
  String s = UpperCase(text);
  for (char16_t& c : s)
    if (JeMezera(c)) c = u' ';
  return s;
}

size_t PreskocMezery(StringView s, size_t p) {
  while (p < s.size() && s[p] == u' ') ++p;
  return p;
}

// The word that starts at p (after blanks): up to the next blank, or also up to "(" when asked.
Usek SlovoOd(StringView s, size_t p, bool azKZavorce) {
  Usek u;
  u.od = PreskocMezery(s, p);
  u.do_ = u.od;
  while (u.do_ < s.size() && s[u.do_] != u' ' && !(azKZavorce && s[u.do_] == u'(')) ++u.do_;
  return u;
}

// The word after the keyword and then after the next blank (the rest of a keyword such as
// "PROCEDURE" or the blank after "TRIGGER"); empty when either is missing.
Usek SlovoZaKlicovymSlovem(StringView radka, StringView klicove, bool azKZavorce) {
  const size_t k = radka.find(klicove);
  if (k == StringView::npos) return {};
  const size_t mezera = radka.find(u' ', k + klicove.size());
  if (mezera == StringView::npos) return {};
  return SlovoOd(radka, mezera + 1, azKZavorce);
}

String BezHranatychZavorek(StringView text) { return plgOdstranZnaky(text, u"[]"); }

String Vyrez(StringView text, Usek u) { return u.prazdny() ? String() : String(text.substr(u.od, u.do_ - u.od)); }

Usek UsekTabulkyTriggeru(StringView radka) {
  const size_t on = radka.find(u" ON ");
  if (on == StringView::npos) return {};
  return SlovoOd(radka, on + 4, false);
}

String BezDbo(String jmeno) {
  if (StartsText(u"DBO.", jmeno)) jmeno.erase(0, 4);
  return jmeno;
}

TplgJmenoObjektu JmenoObjektu(StringView text, StringView klicove, bool funkce) {
  const String radka = JednaRadka(text);
  const Usek u = SlovoZaKlicovymSlovem(radka, klicove, funkce);
  TplgJmenoObjektu vysledek;
  // Trimmed: a function name ends at "(", so blanks before it belong to nothing.
  const String puvodni = BezHranatychZavorek(Trim(Vyrez(text, u)));
  if (StartsText(u"dbo.", puvodni)) {
    vysledek.Jmeno = UpperCase(puvodni);
    vysledek.JmenoPuvodni = puvodni;
  } else {
    vysledek.Jmeno = u"DBO." + UpperCase(puvodni);
    vysledek.JmenoPuvodni = u"dbo." + puvodni;
    if (!puvodni.empty()) vysledek.PoziceVlastnika = u.od;
  }
  return vysledek;
}

// An identity text SlozTypSloupce does not know: a build error of the plug-in.
[[noreturn]] void NeznamyPodtyp() {
  SysMessageBox(u"Nepokrytý podtyp atributu (unita plgInstalace) !", u"Ladit", MB_OK);
  SysExitProcess(1);
}

// "Table(Column)" of a column's foreign key: the referenced table and columns. Without "(" both
// are empty (the constraint rules then stop the process); without ")" the columns run to the end.
void CtiCiziKlic(StringView text, String& tabulka, String& sloupce) {
  const size_t otevrena = text.find(u'(');
  if (otevrena == StringView::npos) return;
  tabulka = String(text.substr(0, otevrena));
  const size_t zavrena = text.find(u')', otevrena + 1);
  sloupce = String(text.substr(otevrena + 1, zavrena == StringView::npos ? StringView::npos : zavrena - otevrena - 1));
}

// A check written as the end of a condition on its column: it starts with an operator, or with IN,
// BETWEEN, LIKE or NOT.
bool CheckBezSloupce(StringView check) {
  if (check.size() < 2) return false;
  if (check[0] == u'<' || check[0] == u'=' || check[0] == u'>') return true;
  const String horni = UpperCase(check);
  for (const StringView slovo : {u"IN", u"BETWEEN", u"LIKE", u"NOT"})
    if (horni.starts_with(slovo)) return true;
  return false;
}

String JmenoSloupcoveho(StringView prefix, StringView tabulka, StringView sloupec) {
  return Format(u"%s%s%s%s%s", {prefix, plgOddelovacJmena, tabulka, plgOddelovacJmena, sloupec});
}

// The generated name of an unnamed constraint: prefix, table and the columns it is built on.
String VygenerovaneJmeno(const TplgConstraintTabulky& c, StringView tabulka) {
  String jmeno = String(plgPrefixOmezeni(c.Typ)) + String(plgOddelovacJmena) + String(tabulka);
  const String* sloupce = nullptr;
  if (c.Typ == coPrimaryKey || c.Typ == coUnique || c.Typ == coIndex || c.Typ == coIndexClustered) sloupce = &c.Atributy;
  if (c.Typ == coForeignKey) sloupce = &c.VlastniAtributy;
  if (sloupce == nullptr) return jmeno;
  for (const String& sloupec : plgRozdelCarkami(*sloupce)) jmeno += String(plgOddelovacJmena) + sloupec;
  return jmeno;
}

// The entries an attribute adds to its table's list, in their fixed order: key, check, foreign
// key, default. The check is trimmed and completed in the attribute itself.
void PridejOmezeniAtributu(TplgAtributTabulky& a, StringView tabulka, std::vector<TplgConstraintTabulky>& seznam) {
  if (a.PK_UQ == puPrimaryKey) seznam.push_back({.Typ = coPrimaryKey, .Atributy = a.JmenoSys});
  if (a.PK_UQ == puUnique) seznam.push_back({.Typ = coUnique, .Atributy = a.JmenoSys});
  if (!a.CHECK.empty()) {
    a.CHECK = Trim(a.CHECK);
    if (CheckBezSloupce(a.CHECK)) a.CHECK = a.JmenoSys + u" " + a.CHECK;
    seznam.push_back({.JmenoSys = JmenoSloupcoveho(plgPrefixOmezeni(coCheck), tabulka, a.JmenoSys),
                      .Typ = coCheck,
                      .Vyraz = a.CHECK});
  }
  if (!a.ForeignKey.empty()) {
    TplgConstraintTabulky fk{.Typ = coForeignKey, .VlastniAtributy = a.JmenoSys};
    CtiCiziKlic(a.ForeignKey, fk.CiziTabulka, fk.CiziAtributy);
    seznam.push_back(std::move(fk));
  }
  if (!a.ServerDEFAULT.empty())
    seznam.push_back({.JmenoSys = JmenoSloupcoveho(plgPrefixOmezeni(coDefault), tabulka, a.JmenoSys),
                      .Typ = coDefault,
                      .Vyraz = a.ServerDEFAULT});
}

// The stored column as CREATE TABLE writes it: the bare identity keyword, the type's precision or
// length, nullability and an inline named default.
String SloupecCreateTable(const TplgAtributTabulky& a, StringView tabulka) {
  const TplgDefTypu& typ = GplgDefTypu[a.Typ];
  String s = a.JmenoSys + u" " + typ.T;
  if (typ.X == ptaIdentity) s += u" IDENTITY";
  if (typ.P > 0) s += Format(u"(%d,%d)", {typ.P, typ.S});
  if (plgTypMaDelku(a.Typ) && a.Delka > 0) s += Format(u"(%d)", {a.Delka});
  if (a.Delka == -1) s += u"(MAX)";
  s += u" " + String(plgTextNULL(a.NULL_));
  if (!Trim(a.ServerDEFAULT).empty())
    s = Format(u"%s CONSTRAINT %s%s%s%s%s DEFAULT %s",
               {s, u"DF", plgOddelovacJmena, tabulka, plgOddelovacJmena, a.JmenoSys, a.ServerDEFAULT});
  return s;
}

bool JeRegularniIdentifikator(StringView jmeno) {
  if (jmeno.empty()) return false;
  for (size_t i = 0; i < jmeno.size(); ++i) {
    const char16_t c = jmeno[i];
    const bool pismeno = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u'@' || c == u'#';
    const bool dalsi = (c >= u'0' && c <= u'9') || c == u'$';
    if (!pismeno && !(i > 0 && dalsi)) return false;
  }
  return true;
}

}  // namespace

StringView plgPrefixOmezeni(TplgConstraint typ) {
  static constexpr std::array<StringView, 8> kPrefixy = {kChyba, u"PK", u"UQ", u"CK", u"FK", u"DF", u"IX", u"IC"};
  return typ < kPrefixy.size() ? kPrefixy[typ] : kChyba;
}

StringView plgTextNULL(TplgNULL null) {
  if (null == nNOTNULL) return u"NOT NULL";
  if (null == nNULL) return u"NULL";
  return kChyba;
}

// --- Type texts ----------------------------------------------------------------------------------

String SlozTypSloupce(StringView typ, StringView identita, StringView delka, bool nullable, StringView presnost,
                      StringView meritko) {
  // Plain concatenation: the column check builds two of these texts per column.
  String text = UpperCase(typ);
  if (text.find(u"CHAR") != String::npos || text.find(u"BINARY") != String::npos) {
    text += u"(";
    text += delka;
    text += u")";
    text = StringReplace(text, u"-1", u"MAX", ReplaceFlags::All);
  } else {
    if (text == u"NUMERIC") {
      text += u"(";
      text += presnost;
      text += u",";
      text += meritko;
      text += u")";
    }
    if (!identita.empty()) {
      if (!identita.starts_with(u"IDENTITY")) NeznamyPodtyp();
      text += u" ";
      text += identita;
    }
  }
  text += nullable ? u" NULL" : u" NOT NULL";
  return text;
}

String TextTypuAtributu(const TplgAtributTabulky& atribut) {
  const TplgDefTypu& typ = GplgDefTypu[atribut.Typ <= taPosledni ? atribut.Typ : taBlbe];
  const String identita = typ.X == ptaIdentity ? String(plgPodtypText(typ.X)) + u"(1,1)" : String();
  return SlozTypSloupce(typ.T, identita, IntToStr(atribut.Delka), atribut.NULL_ == nNULL, IntToStr(typ.P),
                        IntToStr(typ.S));
}

String TextTypuSloupce(StringView typ, bool identita, int delka, int presnost, int meritko, bool nullable) {
  return SlozTypSloupce(typ, identita ? u"IDENTITY(1,1)" : u"", IntToStr(delka), nullable, IntToStr(presnost),
                        IntToStr(meritko));
}

// --- Constraint lists ------------------------------------------------------------------------------

void DoplnOmezeniTabulky(TplgTabulkaDef& tabulka) {
  if (tabulka._BylInitConstraints) return;
  // Defaults belong to the columns: the own list may hold none.
  std::vector<TplgConstraintTabulky> vlastniDefaulty;
  for (const TplgConstraintTabulky& c : tabulka.Constraints)
    if (c.Typ == coDefault) vlastniDefaulty.push_back(c);
  if (!vlastniDefaulty.empty()) plgKontrolaConstraints(tabulka.JmenoSys, vlastniDefaulty);

  std::vector<TplgConstraintTabulky> seznam = tabulka.Constraints;
  for (TplgAtributTabulky& a : tabulka.Atributy) PridejOmezeniAtributu(a, tabulka.JmenoSys, seznam);

  // The rules run over the whole list, except the "no DEFAULT" rule, which the columns' own
  // defaults would break; those are generated complete.
  std::vector<TplgConstraintTabulky> kontrolovane;
  for (TplgConstraintTabulky& c : seznam) {
    c.JmenoSys = Trim(c.JmenoSys);
    if (c.Typ != coDefault) kontrolovane.push_back(c);
  }
  plgKontrolaConstraints(tabulka.JmenoSys, kontrolovane);
  for (TplgConstraintTabulky& c : seznam)
    if (c.JmenoSys.empty()) c.JmenoSys = VygenerovaneJmeno(c, tabulka.JmenoSys);

  tabulka.Constraints = std::move(seznam);
  tabulka._BylInitConstraints = true;
}

void DoplnOmezeni(TplgDefinice& definice) {
  for (int i = definice.PrvniTabulka(); i <= definice.PosledniTabulka(); ++i)
    if (TplgTabulkaDef* t = definice.TabulkaKDoplneni(i)) DoplnOmezeniTabulky(*t);
}

void DoplnOmezeni() { DoplnOmezeni(plgDefinice()); }

// --- Statements -------------------------------------------------------------------------------------

String SkriptCreateTable(const TplgTabulkaDef* tabulka, int index) {
  if (tabulka == nullptr) return Format(u"/* TABULKA č.%d NENI DEFINOVANA */", {index});
  String s = u"CREATE TABLE dbo." + tabulka->JmenoSys + u"(\r\n";
  String pocitane;
  bool prvni = true;
  for (const TplgAtributTabulky& a : tabulka->Atributy) {
    if (a.Typ == taBlbe || a.Typ > taPosledni || a.DalsiVlastnosti.Obsahuje(daMimoTabulku)) continue;
    if (!Trim(a.Pocitany).empty()) {
      pocitane += u",\r\n" + a.JmenoSys + u" AS " + a.Pocitany;
      continue;
    }
    if (!prvni) s += u",\r\n";
    prvni = false;
    s += SloupecCreateTable(a, tabulka->JmenoSys);
  }
  s += pocitane;
  for (const TplgConstraintTabulky& c : tabulka->Constraints) {
    if (c.Typ == coDefault || c.Typ == coForeignKey || c.Typ == coIndex || c.Typ == coIndexClustered) continue;
    s = Format(u"%s,\r\nCONSTRAINT %s ", {s, c.JmenoSys});
    if (c.Typ == coPrimaryKey) s += u"PRIMARY KEY(" + c.Atributy + u")";
    if (c.Typ == coUnique) s += u"UNIQUE(" + c.Atributy + u")";
    if (c.Typ == coCheck) s += u"CHECK(" + c.Vyraz + u")";
  }
  return s + u")";
}

String SkriptCreateTable(TplgTabulka tabulka) { return SkriptCreateTable(plgDefTabulky(tabulka), tabulka); }

String SkriptPridejSloupec(StringView tabulka, const TplgAtributTabulky& atribut, TStringList* pridavaneDefaulty) {
  String s = Format(u"ALTER TABLE %s ADD %s %s", {tabulka, atribut.JmenoSys, TextTypuAtributu(atribut)});
  if (!Trim(atribut.ServerDEFAULT).empty()) {
    const String jmeno = Format(u"%s%s%s%s%s", {u"DF", plgOddelovacJmena, tabulka, plgOddelovacJmena, atribut.JmenoSys});
    if (pridavaneDefaulty != nullptr) pridavaneDefaulty->Add(jmeno);
    return Format(u"%s CONSTRAINT %s DEFAULT %s", {s, jmeno, atribut.ServerDEFAULT});
  }
  if (atribut.NULL_ == nNULL || atribut.Typ == taIdentity || atribut.Typ == taIdentity64) return s;
  // Existing rows need a value for the new NOT NULL column: a default that lives for this batch.
  const String pomocny = Format(u"%s%s%s%s%s%s", {u"DF", plgOddelovacJmena, tabulka, plgOddelovacJmena,
                                                   plgOddelovacJmena, u"OstrelPom"});
  const int skupina = plgSkupinaTypu(atribut.Typ);
  if (skupina == 1 || skupina == 2)
    return Format(u"%s CONSTRAINT %s DEFAULT 0\rALTER TABLE %s DROP CONSTRAINT %1:s", {s, pomocny, tabulka});
  if (skupina == 3)
    return Format(u"%s CONSTRAINT %s DEFAULT ''\rALTER TABLE %s DROP CONSTRAINT %1:s", {s, pomocny, tabulka});
  return s;
}

String SkriptPrava(int druh, StringView jmeno) {
  if (druh == plgPravaProcedura || druh == plgPravaView || druh == plgPravaFunkce)
    return Format(u"GRANT ALL ON %s TO PUBLIC", {jmeno});
  return {};
}

String SkriptUse(StringView databaze) {
  if (databaze.empty()) return {};
  return Format(u"USE %s", {u"[" + StringReplace(databaze, u"]", u"]]", ReplaceFlags::All) + u"]"});
}

String SkriptZapniOmezeni(StringView tabulka, StringView omezeni) {
  return Format(u"ALTER TABLE %s WITH CHECK CHECK CONSTRAINT %s", {tabulka, omezeni});
}

// --- Names read from texts ------------------------------------------------------------------------

String TabulkaTriggeru(StringView skript) { return UpperCase(TabulkaTriggeruPuvodni(skript)); }

String JmenoTriggeru(StringView skript) { return UpperCase(JmenoTriggeruPuvodni(skript)); }

String TabulkaTriggeruPuvodni(StringView skript) {
  return BezHranatychZavorek(Vyrez(skript, UsekTabulkyTriggeru(JednaRadka(skript))));
}

String JmenoTriggeruPuvodni(StringView skript) {
  return BezDbo(BezHranatychZavorek(Vyrez(skript, SlovoZaKlicovymSlovem(JednaRadka(skript), u"TRIGGER", false))));
}

TplgJmenoObjektu JmenoProcedury(StringView text) { return JmenoObjektu(text, u"PROC", false); }

TplgJmenoObjektu JmenoFunkce(StringView text) { return JmenoObjektu(text, u"FUNCTION", true); }

// --- Helpers -----------------------------------------------------------------------------------------

String plgJmenoSQL(StringView jmeno) {
  String cil;
  const StringView jmenoSQL = plgJmenoSQL(jmeno, cil);
  return cil.empty() ? String(jmenoSQL) : cil;  // a bracketed name is never empty
}

StringView plgJmenoSQL(StringView jmeno, String& cil) {
  if (JeRegularniIdentifikator(jmeno)) return jmeno;
  cil = u"[" + StringReplace(jmeno, u"]", u"]]", ReplaceFlags::All) + u"]";
  return cil;
}

std::vector<String> plgRozdelCarkami(StringView text) {
  std::vector<String> polozky;
  size_t od = 0;
  while (true) {
    const size_t carka = text.find(u',', od);
    polozky.push_back(Trim(text.substr(od, carka == StringView::npos ? StringView::npos : carka - od)));
    if (carka == StringView::npos) return polozky;
    od = carka + 1;
  }
}

String plgTextKomentare(StringView text) {
  return StringReplace(StringReplace(text, u"*/", u"* /", ReplaceFlags::All), u"/*", u"/ *", ReplaceFlags::All);
}
