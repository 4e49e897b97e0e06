// plgOdstraneni: the removal batches of the plug-in's objects, kind by kind, from the definitions.
#include "installer/plgOdstraneni.h"

#include <set>

#include "core/plgMain.h"
#include "installer/plgDDL.h"
#include "rtl/Format.h"

namespace {

// An object's name in its schema, each part as a statement may hold it: "dbo.X", "dbo.[A B]".
String VeSchematu(StringView vlastnik, StringView jmeno) { return plgJmenoSQL(vlastnik) + u"." + plgJmenoSQL(jmeno); }

// "dbo.Name" of a procedure or function as its text names it (the owner before the first dot).
String JmenoSVlastnikem(const TplgJmenoObjektu& objekt) {
  const StringView puvodni = objekt.JmenoPuvodni;
  const size_t tecka = puvodni.find(u'.');
  return VeSchematu(puvodni.substr(0, tecka), puvodni.substr(tecka + 1));
}

// The test that an object of the type exists ("V" view, "P" procedure, "TR" trigger, "F" foreign
// key, "U" table, "FN", "IF", "TF" functions).
String Existuje(StringView objekt, StringView typ) {
  return Format(u"OBJECT_ID(%s, N'%s') IS NOT NULL", {plgNStr(objekt), String(typ)});
}

// Collects the batches of one kind after another, each object once.
class Odstraneni {
 public:
  // `test` is the condition that the object exists, `drop` the statement that drops it; both
  // name the object in the database the batch runs in, which is `databaze` (empty: the host's).
  void Pridej(TplgDruhOdstraneni druh, StringView databaze, const String& objekt, const String& test,
              const String& drop) {
    const String klic = UpperCase(String(databaze) + u"|" + objekt);
    if (!videne_[static_cast<size_t>(druh)].insert(klic).second) return;
    const String davka = Format(u"IF %s %s", {test, drop});
    if (databaze.empty()) {
      davky_.push_back({druh, objekt, davka});
    } else {
      // sp_executesql of another database runs its text there.
      const String jinde = plgJmenoSQL(databaze);
      davky_.push_back({druh, jinde + u"." + objekt, Format(u"EXEC %s.sys.sp_executesql %s", {jinde, plgNStr(davka)})});
    }
  }

  // An object that one OBJECT_ID test of its type tells, dropped by `drop` and its name.
  void PridejObjekt(TplgDruhOdstraneni druh, StringView databaze, const String& objekt, StringView typ,
                    StringView drop) {
    Pridej(druh, databaze, objekt, Existuje(objekt, typ), String(drop) + u" " + objekt);
  }

  std::vector<TplgDavkaOdstraneni> Davky() && { return std::move(davky_); }

 private:
  std::vector<TplgDavkaOdstraneni> davky_;
  std::set<String> videne_[6];
};

// The plug-in's own tables: neither temporary ones nor those the installer never creates.
std::vector<const TplgTabulkaDef*> VlastniTabulky(const TplgDefinice& definice) {
  std::vector<const TplgTabulkaDef*> tabulky;
  for (int i = definice.PrvniTabulka(); i <= definice.PosledniTabulka(); ++i) {
    const TplgTabulkaDef* t = definice.Tabulka(i);
    if (t && !t->JmenoSys.empty() && !t->JmenoSys.starts_with(u'#') && !t->DalsiVlastnosti.Obsahuje(dtNeinstalovat))
      tabulky.push_back(t);
  }
  return tabulky;
}

}  // namespace

std::vector<TplgDavkaOdstraneni> plgDavkyOdstraneni(TplgDefinice& definice) {
  DoplnOmezeni(definice);
  const std::vector<const TplgTabulkaDef*> tabulky = VlastniTabulky(definice);
  Odstraneni o;
  for (int i = 1; i <= definice.PosledniPrehled(); ++i) {
    const TplgVychoziNastaveniBrowse* p = definice.Prehled(i);
    if (p && !p->Neni_v_DB && !p->JmenoView.empty())
      o.PridejObjekt(TplgDruhOdstraneni::Pohled, u"", VeSchematu(u"dbo", p->JmenoView), u"V", u"DROP VIEW");
  }
  for (int i = 1; const TplgUlozenaProcedura* p = definice.Procedura(i); ++i)
    o.PridejObjekt(TplgDruhOdstraneni::Procedura, p->Databaze, JmenoSVlastnikem(JmenoProcedury(p->Text)), u"P",
                   u"DROP PROCEDURE");
  for (const TplgTabulkaDef* t : tabulky)
    if (!t->DefiniceTriggeru.empty())
      o.PridejObjekt(TplgDruhOdstraneni::Trigger, t->Databaze,
                     VeSchematu(u"dbo", JmenoTriggeruPuvodni(t->DefiniceTriggeru)), u"TR", u"DROP TRIGGER");
  for (int i = 1; const TplgExterniTrigger* e = definice.ExtTrigger(i); ++i)
    o.PridejObjekt(TplgDruhOdstraneni::Trigger, u"", VeSchematu(u"dbo", JmenoTriggeruPuvodni(e->TriggerSkript)),
                   u"TR", u"DROP TRIGGER");
  for (const TplgTabulkaDef* t : tabulky)
    for (const TplgConstraintTabulky& c : t->Constraints)
      if (c.Typ == coForeignKey && !c.JmenoSys.empty()) {
        const String klic = VeSchematu(u"dbo", c.JmenoSys);
        o.Pridej(TplgDruhOdstraneni::CiziKlic, t->Databaze, klic, Existuje(klic, u"F"),
                 Format(u"ALTER TABLE %s DROP CONSTRAINT %s", {VeSchematu(u"dbo", t->JmenoSys), plgJmenoSQL(c.JmenoSys)}));
      }
  for (const TplgTabulkaDef* t : tabulky)
    o.PridejObjekt(TplgDruhOdstraneni::Tabulka, t->Databaze, VeSchematu(u"dbo", t->JmenoSys), u"U", u"DROP TABLE");
  for (int i = 1; const TplgUzivatelskaFunkce* f = definice.Funkce(i); ++i) {
    const String jmeno = JmenoSVlastnikem(JmenoFunkce(f->Text));
    o.Pridej(TplgDruhOdstraneni::Funkce, f->Databaze, jmeno,
             Existuje(jmeno, u"FN") + u" OR " + Existuje(jmeno, u"IF") + u" OR " + Existuje(jmeno, u"TF"),
             u"DROP FUNCTION " + jmeno);
  }
  return std::move(o).Davky();
}

std::vector<String> plgAtributyHostitele(const TplgDefinice& definice) {
  const auto naPrehledu = [&definice](StringView tabulka) {
    for (int i = 1; i <= definice.PosledniPrehled(); ++i)
      if (const TplgVychoziNastaveniBrowse* p = definice.Prehled(i); p && SameText(p->JmenoView, tabulka)) return true;
    return false;
  };
  std::vector<String> atributy;
  for (int i = 1; const TplgExterniAtribut* a = definice.ExtAtribut(i); ++i)
    if (!naPrehledu(a->JmenoTabulky)) atributy.push_back(a->JmenoTabulky + u"." + a->JmenoSys);
  return atributy;
}
