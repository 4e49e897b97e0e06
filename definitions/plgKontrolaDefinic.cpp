// The self-check of the definitions. The messages are written for the plug-in's developer and
// are fixed texts; each names the unit of the original definition table it is about.
#include "definitions/plgKontrolaDefinic.h"

#include <initializer_list>

#include "core/plgMain.h"
#include "rtl/Format.h"
#include "sysrt/WindowDriver.h"
#include "sysrt/sysrt.h"

namespace {

// Lengths are compared with the size() of the text as stored.
constexpr int kMaxDelkaSoudku = 40;
constexpr int kMaxDelkaView = 36;
constexpr int kMaxBrowseID = 99999;
constexpr int kMaxDelkaAtributu = 127;
constexpr int kMaxDelkaNazvuSys = 30;
constexpr int kMaxDelkaJmenaPrehledu = 50;
constexpr int kMaxDelkaNazvuVazby = 100;
constexpr int kMaxDelkaRetezce = 255;

// Never returns: plgChybaDefinice shows the message and ends the process with code 1. That is why
// the checks below can use a value right after a test that would reject it.
[[noreturn]] void Chyba(StringView format, std::initializer_list<FormatArg> args) {
  plgChybaDefinice(Format(format, args));
}

// A sorted, case-insensitive list of names: Pridej answers false when the name was there.
class SeznamJmen {
 public:
  // Names are upper-cased before insertion, so "Abc" and "ABC" count as one name. Returns whether
  // the insertion happened.
  bool Pridej(StringView jmeno) { return jmena_.insert(AnsiUpperCase(jmeno)).second; }
  void Vyprazdni() { jmena_.clear(); }

 private:
  std::set<String> jmena_;
};

// Numbers go into the name list as decimal text, so one list detects both duplicate names and
// duplicate numbers.
String CisloText(int64_t n) { return Format(u"%d", {n}); }

// A text of only spaces counts as empty.
bool Prazdny(StringView text) { return Trim(text).empty(); }

// 36 characters: "hvw_" followed by 32 digits or capital letters A to F.
bool JeViewSGUID(StringView jmeno) {
  // 4 + 32 = 36 characters, which is also kMaxDelkaView. Lowercase hex digits are rejected.
  if (jmeno.size() != 36 || !jmeno.starts_with(u"hvw_")) return false;
  for (const char16_t c : jmeno.substr(4))
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return false;
  return true;
}

bool JeDesetinnyTyp(TplgTypAtributu typ) { return plgSkupinaTypu(typ) == 2; }

// Only these types may have a host attribute; KontrolaExtAtributu ends the process on any other.
bool JeTypExternihoAtributu(TplgTypAtributu typ) {
  switch (typ) {
    case taInt:
    case taSmallInt:
    case taBoolean:
    case taVarChar:
    case taText:
    case taNVarChar:
    case taNText:
    case taDateTime:
    case taNumeric_19_6:
    case taFloat:
      return true;
    default:
      return false;
  }
}

// The shared state of the main pass: the name list and the GUID list.
struct Seznamy {
  SeznamJmen jmena;
  SeznamJmen guidy;
};

// A given action GUID needs a class, must be new to the GUID list and must parse.
void KontrolaGUIDAkce(Seznamy& s, StringView guid, StringView pole, bool maTridu, StringView unita,
                      StringView jmeno) {
  // An empty GUID means no action and skips every check. Otherwise the class, uniqueness and parse
  // are checked in that order.
  if (guid.empty()) return;
  if (!maTridu) Chyba(u"Je definovana akce %s, ale neni definovan DMAkceClass - unita %s (%s)!", {pole, unita, jmeno});
  if (!s.guidy.Pridej(guid)) Chyba(u"Duplicitni %s - unita %s (%s)!", {pole, unita, jmeno});
  const String chyba = plgChybaGUID(guid);
  if (!chyba.empty()) Chyba(u"Chybne GUID %s - unita %s (%s) !\r%s", {pole, unita, jmeno, chyba});
}

void KontrolaHlasek(const TplgSadaDefinic& sada, Seznamy& s) {
  for (size_t i = 0; i < sada.Hlasky.size(); ++i) {
    const TplgHlaska& h = sada.Hlasky[i];
    // SelfIdent must equal the position, so an entry inserted or moved out of its enumeration
    // order fails here.
    if (h.SelfIdent != i)
      Chyba(u"Hláška \"%s\" (pozice %d) v plgHlasky.GplgHlasky - nesedí self-check !", {h.H, static_cast<int>(i)});
    if (h.W < plgPrvniCisloHlasky) Chyba(u"Hláška nesmí mít číslo menší jak 5000000 !\r\"%s\" v plgHlasky.GplgHlasky !", {h.H});
    if (!s.jmena.Pridej(CisloText(h.W)))
      Chyba(u"Duplicitní W - hláška \"%s\" (W=%u) v plgHlasky.GplgHlasky !", {h.H, h.W});
    if (!h.GUID.empty() && !s.guidy.Pridej(h.GUID))
      Chyba(u"Duplicitní GUID - hláška \"%s\" (W=%u) v plgHlasky.GplgHlasky !", {h.H, h.W});
  }
  s.jmena.Vyprazdni();  // the GUID list stays: action GUIDs must differ from message GUIDs
}

void KontrolaTabulek(const TplgSadaDefinic& sada, Seznamy& s) {
  const String prefix = sada.Identita.PrefixTabulek + sada.Identita.Identifikator;
  // A nil slot 0 is skipped; a nil at any other slot ends the process before the dereference
  // below.
  const size_t prvni = (!sada.Tabulky.empty() && sada.Tabulky[0] == nullptr) ? 1 : 0;
  for (size_t i = prvni; i < sada.Tabulky.size(); ++i) {
    const int index = static_cast<int>(i);
    const TplgTabulkaDef* t = sada.Tabulky[i];
    if (t == nullptr) Chyba(u"Není definována tabulka - unita plgTable (%d) !", {index});
    if (t->SelfIdent != i) Chyba(u"Nesedí self-check - unita plgTable (%d,%s) !", {index, t->JmenoSys});
    if (t->JmenoSys.empty()) Chyba(u"Není zadáno systémové jméno tabulky - unita plgTable (%d) !", {index});
    // Names that start with '#' need no prefix; every other name must begin with the table prefix
    // followed by the identifier.
    if (!t->JmenoSys.starts_with(u'#') && !StartsText(prefix, t->JmenoSys))
      Chyba(u"Systémové jméno tabulky musí začínat '%s' - unita plgTable (%s) !", {prefix, t->JmenoSys});
    if (!s.jmena.Pridej(t->JmenoSys)) Chyba(u"Duplicitni definice tabulky - unita plgTable (%s) !", {t->JmenoSys});
  }
  s.jmena.Vyprazdni();
}

void KontrolaSoudku(const TplgSadaDefinic& sada, Seznamy& s) {
  for (size_t i = 1; i < sada.Soudky.size(); ++i) {
    const TplgSoudekDef& d = sada.Soudky[i];
    if (d.SelfIdent != i) Chyba(u"Nesedí self-check - unita plgSoudky (%s) !", {d.Jmeno});
    if (d.Jmeno.empty()) Chyba(u"Neni zadano Jmeno - unita plgSoudky (index: %d) !", {static_cast<int>(i)});
    if (d.Jmeno.size() > kMaxDelkaSoudku) Chyba(u"Delka jmena soudku nesmi presahovat %d !", {kMaxDelkaSoudku});
    if (!s.jmena.Pridej(d.Jmeno)) Chyba(u"Jmeno soudku musi byt jedinecne - unita plgSoudky (%s) !", {d.Jmeno});
  }
  s.jmena.Vyprazdni();
}

void KontrolaPredkaPrehledu(const TplgSadaDefinic& sada, const TplgVychoziNastaveniBrowse& b, size_t index) {
  // Browses allow one level of nesting only. Example: browse 5 with Predek 3 must itself have no
  // folder, and browse 3 must have a folder and no ancestor of its own. Predek 7 at index 5 fails
  // as defined too early.
  if (b.Predek == bZadny) return;
  if (b.Soudek != sdNeniVidet) Chyba(u"Nelze zadat zaroven soudek a predka - unita plgBrowse (%s) !", {b.JmenoView});
  if (b.Predek == index) Chyba(u"Nelze zadat jako predka sama sebe - unita plgBrowse (%s) !", {b.JmenoView});
  if (b.Predek > index)
    Chyba(u"Prehled %s je definovan drive nez jeho predchudce - unita plgBrowse!", {b.JmenoView});
  const TplgVychoziNastaveniBrowse& predek = sada.Prehledy[b.Predek];
  if (predek.Predek != bZadny) Chyba(u"Je povoleno pouze jedno zanoreni - unita plgBrowse (%s) !", {b.JmenoView});
  if (predek.Soudek == sdNeniVidet) Chyba(u"Predek nema zadan soudek - unita plgBrowse (%s) !", {b.JmenoView});
}

void KontrolaPrehledu(const TplgSadaDefinic& sada, Seznamy& s) {
  // The view name needs either this prefix or the GUID form of JeViewSGUID.
  const String prefix = u"hvw_" + sada.Identita.Identifikator;
  for (size_t i = 1; i < sada.Prehledy.size(); ++i) {
    const TplgVychoziNastaveniBrowse& b = sada.Prehledy[i];
    const String& view = b.JmenoView;
    if (b.SelfIdent != i) Chyba(u"Nesedí self-check - unita plgBrowse (%s) !", {view});
    if (!StartsText(prefix, view) && !JeViewSGUID(view))
      Chyba(u"Systemove jmeno view musi zacinat na '%s' - unita plgBrowse (%s) !", {prefix, view});
    if (view.size() > kMaxDelkaView)
      Chyba(u"Systemove jmeno view nesmi byt delsi jak %d znaku - unita plgBrowse (%s) !", {kMaxDelkaView, view});
    if (!s.jmena.Pridej(view)) Chyba(u"Systemove jmeno view musi byt jedinecne - unita plgBrowse (%s) !", {view});
    if (Prazdny(b.DefiniceView)) Chyba(u"Neni zadana definice view  - unita plgBrowse (%s) !", {view});
    if (Prazdny(b.SELECT)) Chyba(u"Neni zadan SELECT pro view  - unita plgBrowse (%s) !", {view});
    KontrolaPredkaPrehledu(sada, b, i);
    // A class is required only when at least one action GUID is given.
    const bool maTridu = b.DMAkceClass != nullptr;
    KontrolaGUIDAkce(s, b.GUID_ActionNew, u"GUID_ActionNew", maTridu, u"plgBrowse", view);
    KontrolaGUIDAkce(s, b.GUID_ActionEdit, u"GUID_ActionEdit", maTridu, u"plgBrowse", view);
    KontrolaGUIDAkce(s, b.GUID_ActionDelete, u"GUID_ActionDelete", maTridu, u"plgBrowse", view);
  }
  s.jmena.Vyprazdni();
  // Both lists are cleared here. Ext-action GUIDs are therefore compared with each other, not with
  // browse or message GUIDs.
  s.guidy.Vyprazdni();
}

void KontrolaExtAkci(const TplgSadaDefinic& sada, Seznamy& s) {
  // Slot 0 must exist and keep BrowseID 0.
  if (sada.ExtAkce.empty() || sada.ExtAkce[0].BrowseID != 0)
    Chyba(u"První ext.akce (s indexem 0) musí zůstat nedefinována - unita plgExtAkce !", {});
  for (size_t i = 1; i < sada.ExtAkce.size(); ++i) {
    const TplgExtAkceDef& a = sada.ExtAkce[i];
    const int index = static_cast<int>(i);
    if (a.BrowseID < 1 || a.BrowseID > kMaxBrowseID)
      Chyba(u"Chybne zadano BrowseID - unita plgExtAkce (index: %d) !", {index});
    if (!s.jmena.Pridej(CisloText(a.BrowseID)))
      Chyba(u"BrowseID musi byt jedinecne - unita plgExtAkce (BID: %d, index: %d) !", {a.BrowseID, index});
    if (a.DMAkceClass == nullptr)
      Chyba(u"Neni zadano DMAkceClass - unita plgExtAkce (BID: %d, index: %d) !", {a.BrowseID, index});
    const String jmeno = Format(u"BrowseID: %d", {a.BrowseID});
    KontrolaGUIDAkce(s, a.GUID_ActionNew, u"GUID_ActionNew", true, u"plgExtAkce", jmeno);
    KontrolaGUIDAkce(s, a.GUID_ActionEdit, u"GUID_ActionEdit", true, u"plgExtAkce", jmeno);
    // The class name goes into the GUID list, so each class may serve only one ext action. The
    // dereference follows the null check at 746, which does not return.
    if (!s.guidy.Pridej(a.DMAkceClass->Jmeno))
      Chyba(u"DMAkceClass musi byt jedinecne - unita plgExtAkce (BID: %d, index: %d) !", {a.BrowseID, index});
  }
  s.jmena.Vyprazdni();
  s.guidy.Vyprazdni();
}

void KontrolaTypuExtAtributu(const TplgExterniAtribut& a, int index) {
  // Each editor type constrains either ExtEd_Atr or the column type. eaChyba needs no break
  // because Chyba never returns.
  switch (a.TypExtAtr) {
    case eaChyba:
      Chyba(u"Neni zadan TypExtAtr - unita plgExtAttr (index: %d) !", {index});
    case eaUserDef:
      if (a.ExtEd_Atr.empty())
        Chyba(u"Chybne zadano ExtEd_Atr (chybi skript pro definici uzivatelskeho atributu) - unita plgExtAttr (index: %d) !",
              {index});
      break;
    case eaComboBox:
      if (a.ExtEd_Atr.empty())
        Chyba(u"Chybne zadano ExtEd_Atr (chybi skript pro naplneni ComboBoxu) - unita plgExtAttr (index: %d) !", {index});
      break;
    case eaBrowse:
      // Only the presence of a dot is checked, not the table or the column.
      if (a.ExtEd_Atr.find(u'.') == String::npos)
        Chyba(u"Chybne zadano ExtEd_Atr (chybi \"Tabulka.Atribut\") - unita plgExtAttr (index: %d) !", {index});
      break;
    case eaDateTime:
    case eaTime:
      if (a.Typ != taDateTime)
        Chyba(u"TypExtAtr eaDateTime ci eaTime mohou byt nastaveny pouze pro taDateTime - unita plgExtAttr (index: %d) !",
              {index});
      break;
    case eaFile:
    case eaDirectory:
      if (a.Typ != taNVarChar)
        Chyba(u"TypExtAtr eaFile ci eaDirectory mohou byt nastaveny pouze pro taNVarchar - unita plgExtAttr (index: %d) !",
              {index});
      break;
    case eaCalcEdit:
      if (!JeDesetinnyTyp(a.Typ))
        Chyba(u"TypExtAtr eaCalcEdit muze byt nastaven pouze pro desetinna cisla - unita plgExtAttr (index: %d) !", {index});
      break;
    case eaNormal:
    case eaMemo:
      if (!a.ExtEd_Atr.empty())
        Chyba(u"Chybne zadano ExtEd_Atr (melo by byt prazdne) - unita plgExtAttr (index: %d) !", {index});
      break;
  }
}

void KontrolaExtAtributu(const TplgSadaDefinic& sada, Seznamy& s) {
  if (sada.ExtAtributy.empty() || !sada.ExtAtributy[0].JmenoTabulky.empty())
    Chyba(u"První ext.atribut (s indexem 0) musí zůstat nedefinován - unita plgExtAttr !", {});
  for (size_t i = 1; i < sada.ExtAtributy.size(); ++i) {
    const TplgExterniAtribut& a = sada.ExtAtributy[i];
    const int index = static_cast<int>(i);
    if (a.JmenoTabulky.empty()) Chyba(u"Neni zadano JmenoTabulky - unita plgExtAttr (index: %d) !", {index});
    if (a.JmenoSys.empty()) Chyba(u"Neni zadano JmenoSys - unita plgExtAttr (index: %d) !", {index});
    // Exactly one leading underscore: "_Cena" passes, while "Cena" and "__Cena" fail. Indexing [0]
    // follows the empty check, which does not return.
    if (a.JmenoSys[0] != u'_' || (a.JmenoSys.size() > 1 && a.JmenoSys[1] == u'_'))
      Chyba(u"Chybne zadano JmenoSys (podtrzitka na zacatku) - unita plgExtAttr (index: %d) !", {index});
    if (a.JmenoSys.size() > kMaxDelkaAtributu)
      Chyba(u"%s.%s - delka systemoveho nazvu atributu nesmi presahovat %d !", {a.JmenoTabulky, a.JmenoSys, kMaxDelkaAtributu});
    if (!plgPlatnyIdentifikator(a.JmenoSys))
      Chyba(u"%s.%s - systemovy nazev atributu zrejme obsahuje cesky znak nebo mezeru!", {a.JmenoTabulky, a.JmenoSys});
    // Table and column are joined with "|", so the pair must be unique, ignoring case.
    if (!s.jmena.Pridej(a.JmenoTabulky + u"|" + a.JmenoSys))
      Chyba(u"Kombinace tabulka/atribut musi byt jedinecna - unita plgExtAttr (index: %d) !", {index});
    // Either a written public name or a text number is required.
    if (a.JmenoVerejne.empty() && a.JmenoVerejneTxt == 0)
      Chyba(u"Neni zadano JmenoVerejne - unita plgExtAttr (index: %d) !", {index});
    if (!JeTypExternihoAtributu(a.Typ)) Chyba(u"Chybne typ atributu - unita plgExtAttr (index: %d) !", {index});
    if (plgTypMaDelku(a.Typ) && a.Delka == 0) Chyba(u"Neni zadana Delka atributu - unita plgExtAttr (index: %d) !", {index});
    KontrolaTypuExtAtributu(a, index);
  }
  s.jmena.Vyprazdni();
  s.guidy.Vyprazdni();
}

void KontrolaExtTriggeru(const TplgSadaDefinic& sada) {
  if (sada.ExtTriggery.empty() || !sada.ExtTriggery[0].JmenoTabulky.empty())
    Chyba(u"První ext.trigger (s indexem 0) musí zůstat nedefinován - unita plgExtTrigger !", {});
  for (size_t i = 1; i < sada.ExtTriggery.size(); ++i) {
    const TplgExterniTrigger& t = sada.ExtTriggery[i];
    const int index = static_cast<int>(i);
    if (t.JmenoTabulky.empty()) Chyba(u"Neni zadano JmenoTabulky - unita plgExtTrigger (index: %d) !", {index});
    if (t.TriggerSkript.empty()) Chyba(u"Neni zadan TriggerSkript - unita plgExtTrigger (index: %d) !", {index});
    // The prefix is compared case-sensitively, so "create trigger et_T" fails.
    const String zacatek = u"CREATE TRIGGER et_" + t.JmenoTabulky;
    if (!t.TriggerSkript.starts_with(zacatek))
      Chyba(u"Trigger musi zacinat %s - unita plgExtTrigger (index: %d) !", {zacatek, index});
    // The text between the first " ON " and the next " FOR" after it must name the table. Example:
    // "CREATE TRIGGER et_T ON T FOR INSERT" gives "T".
    const String skript = UpperCase(t.TriggerSkript);
    const size_t on = skript.find(u" ON ");
    if (on == String::npos) Chyba(u"Chybna definice triggeru (chybi ON) - unita plgExtTrigger (index: %d) !", {index});
    const size_t zaOn = on + 4;
    const size_t pro = skript.find(u" FOR", zaOn);
    if (pro == String::npos) Chyba(u"Chybna definice triggeru (chybi FOR) - unita plgExtTrigger (index: %d) !", {index});
    if (!SameText(StringView(skript).substr(zaOn, pro - zaOn), t.JmenoTabulky))
      Chyba(u"Chybna definice triggeru (jina tabulka) - unita plgExtTrigger (index: %d) !", {index});
  }
}

// The name of one direction of a link offered by the link.
void KontrolaNazvuSmeru(const TplgVztahDef& v, TplgTypVztahu typ, const String& nazevSys, StringView pole) {
  // A direction of type tvZadny needs no name.
  if (typ == tvZadny) return;
  // Format runs twice: the first pass puts the field name in and turns %% into %, and the second
  // fills the GUID and the limit.
  if (nazevSys.empty()) Chyba(Format(u"Vazba '%%s' - není zadán %s - unita plgVazby !", {pole}), {v.GUIDVazby});
  if (nazevSys.size() > kMaxDelkaNazvuSys)
    Chyba(Format(u"Vazba '%%s' - příliš dlouhý název %s (možno max. %%d znaků) - unita plgVazby !", {pole}),
          {v.GUIDVazby, kMaxDelkaNazvuSys});
  if (!plgPlatnyIdentifikator(nazevSys))
    Chyba(Format(u"Vazba '%%s' - %s není platný identifikátor - unita plgVazby !", {pole}), {v.GUIDVazby});
}

void KontrolaVazeb(const TplgSadaDefinic& sada, Seznamy& s) {
  if (sada.Vazby.empty() || !Prazdny(sada.Vazby[0].GUIDVazby))
    Chyba(u"První vazba (s indexem 0) musí zůstat nedefinována - unita plgVazby !", {});
  for (size_t i = 1; i < sada.Vazby.size(); ++i) {
    const TplgVztahDef& v = sada.Vazby[i];
    if (Prazdny(v.GUIDVazby))
      Chyba(u"Vazba (pořadí %d) - není zadáno GUIDVazby - unita plgVazby !", {static_cast<int>(i)});
    // Names are compared as "Vudv" plus the GUID passed through plgGUIDBezZnaku. Two GUIDs that
    // give the same result count as duplicates.
    if (!s.jmena.Pridej(u"Vudv" + plgGUIDBezZnaku(v.GUIDVazby)))
      Chyba(u"Duplicitní název vazby '%s' - unita plgVazby !", {v.GUIDVazby});
    if (v.TabLStr.empty()) Chyba(u"Vazba '%s' - není zadána TabLStr - unita plgVazby !", {v.GUIDVazby});
    if (v.TabPStr.empty()) Chyba(u"Vazba '%s' - není zadána TabPStr - unita plgVazby !", {v.GUIDVazby});
    const bool maHT = v.Join.find(u"<HT>") != String::npos;
    // A link between two tables must not contain <HT>. A link of a table to itself must contain it
    // and may offer only one direction.
    if (!SameText(v.TabLStr, v.TabPStr)) {
      if (maHT) Chyba(u"%s - definice vazby NESMÍ obsahovat specifikátor hlavní tabulky!", {v.GUIDVazby});
    } else {
      if (v.TypLP != tvZadny && v.TypPL != tvZadny)
        Chyba(u"%s - jeden z typů (TypLP, TypPL) musí být tvZadny!", {v.GUIDVazby});
      if (!maHT) Chyba(u"%s - definice vazby MUSÍ obsahovat specifikátor hlavní tabulky!", {v.GUIDVazby});
    }
    KontrolaNazvuSmeru(v, v.TypLP, v.NazevLPSys, u"NazevLPSys");
    KontrolaNazvuSmeru(v, v.TypPL, v.NazevPLSys, u"NazevPLSys");
    if (v.Join.empty()) Chyba(u"Vazba '%s' - není zadána podmínka  - unita plgVazby !", {v.GUIDVazby});
  }
  s.jmena.Vyprazdni();
  s.guidy.Vyprazdni();
}

// The high 32 bits first (signed), then the low 32 bits unsigned.
bool JeNovejsi(int64_t verze, uint64_t vlastni) {
  // Example: version 0x0000000100000005 against own 0x0000000100000003 has equal high parts (1),
  // and 5 > 3 makes it newer. A negative high part compares as lower.
  const auto vyssi = static_cast<int32_t>(static_cast<uint64_t>(verze) >> 32);
  const auto vyssiVlastni = static_cast<int32_t>(vlastni >> 32);
  if (vyssi != vyssiVlastni) return vyssi > vyssiVlastni;
  return static_cast<uint32_t>(verze) > static_cast<uint32_t>(vlastni);
}

void KontrolaZmenovychSkriptu(const TplgSadaDefinic& sada, Seznamy& s) {
  if (sada.ZmenoveSkripty.empty() || !sada.ZmenoveSkripty[0].Skript.empty())
    Chyba(u"První změnový skript (s indexem 0) musí zůstat nedefinován - unita plgZmeny !", {});
  for (size_t i = 1; i < sada.ZmenoveSkripty.size(); ++i) {
    const TplgZmenovySkript& z = sada.ZmenoveSkripty[i];
    // PlatiOd must be unique; the messages show it in hex.
    if (!s.jmena.Pridej(CisloText(z.PlatiOd))) Chyba(u"Změnové skripty nejsou unikátní %x - unita plgZmeny !", {z.PlatiOd});
    if (JeNovejsi(z.PlatiOd, sada.Identita.Verze))
      Chyba(u"Změnový skript %x má verzi vyšší než je ve plgVerze.INC - unita plgZmeny !", {z.PlatiOd});
    if (z.Skript.empty()) Chyba(u"Změnový skript %x není definován  - unita plgZmeny !", {z.PlatiOd});
  }
  s.jmena.Vyprazdni();
}

void KontrolaProcedurAFunkci(const TplgSadaDefinic& sada) {
  if (sada.Procedury.empty() || !sada.Procedury[0].Text.empty())
    Chyba(u"První uložená procedura (s indexem 0) musí zůstat nedefinována - unita plgUProc !", {});
  for (size_t i = 1; i < sada.Procedury.size(); ++i) {
    const String& text = sada.Procedury[i].Text;
    const int index = static_cast<int>(i);
    if (text.empty()) Chyba(u"Uložená procedura %d není definována - unita plgUProc!", {index});
    // The opening words are compared ignoring case.
    if (!SameText(Copy(text, 0, 11), u"CREATE PROC"))
      Chyba(u"Uložená procedura %d nezačíná CREATE PROC - unita plgUProc!", {index});
  }
  if (sada.Funkce.empty() || !sada.Funkce[0].Text.empty())
    Chyba(u"První uživatelská funkce (s indexem 0) musí zůstat nedefinována - unita plgFunkce!", {});
  for (size_t i = 1; i < sada.Funkce.size(); ++i) {
    const String& text = sada.Funkce[i].Text;
    const int index = static_cast<int>(i);
    if (text.empty()) Chyba(u"Uživatelská funkce %d není definována - unita plgFunkce!", {index});
    if (!SameText(Copy(text, 0, 16), u"CREATE FUNCTION "))
      Chyba(u"Uživatelská funkce %d nezačíná CREATE FUNCTION  - unita plgFunkce!", {index});
  }
}

// Procedures and functions share the naming rule; the texts differ in the object's name.
struct TextyJmenaObjektu {
  StringView chybiPrefix;
  StringView vlastnik;
  StringView identifikator;
};

// The prefix is the upper-cased name up to and including the first underscore. Example: "dbo.hp_X"
// gives "DBO.HP_" and skips the identifier test. "dbo.tab_XYZfn" with identifier "xyz" passes,
// because "XYZFN" starts with "XYZ".
void KontrolaJmenaObjektu(StringView jmeno, StringView identifikator, const TextyJmenaObjektu& texty, bool funkce) {
  const String velke = UpperCase(jmeno);
  const size_t podtrzitko = velke.find(u'_');
  if (podtrzitko == String::npos) Chyba(u"%s%s", {jmeno, texty.chybiPrefix});
  const String prefix = velke.substr(0, podtrzitko + 1);
  if (!prefix.starts_with(u"DBO.")) Chyba(u"%s%s", {jmeno, texty.vlastnik});
  if (funkce && prefix == u"DBO.HF_") Chyba(u"%s - uživatelská funkce nesmí začínat prefixem 'hf_'!", {jmeno});
  if (identifikator.empty() || prefix == u"DBO.HP_" || prefix == u"DBO.EP_") return;
  if (!StringView(velke).substr(prefix.size()).starts_with(UpperCase(identifikator)))
    Chyba(u"%s" + String(texty.identifikator), {jmeno, identifikator});
}

}  // namespace

void plgChybaDefinice(StringView zprava) {
  const String text(zprava);
  SysMessageBox(text.c_str(), u"Chyba", MB_OK);
  SysExitProcess(1);
}

// The order matters: guidy keeps the message GUIDs into KontrolaPrehledu, and jmena is emptied
// between sections.
void KontrolaDefinic(const TplgSadaDefinic& sada) {
  Seznamy s;
  KontrolaHlasek(sada, s);
  KontrolaTabulek(sada, s);
  KontrolaSoudku(sada, s);
  KontrolaPrehledu(sada, s);
  KontrolaExtAkci(sada, s);
  KontrolaExtAtributu(sada, s);
  KontrolaExtTriggeru(sada);
  KontrolaVazeb(sada, s);
  KontrolaZmenovychSkriptu(sada, s);
  KontrolaProcedurAFunkci(sada);
}

void plgKontrolaPredka(const TplgTabulkaDef& tabulka, int index) {
  if (tabulka.Predek > index) Chyba(u"Tabulka %s je definovana drive nez jeji predchudce. !", {tabulka.JmenoSys});
  if (tabulka.Predek == index) Chyba(u"Tabulka %s ma predchudce sama sebe. !", {tabulka.JmenoSys});
}

void plgKontrolaZdedenehoAtributu(const TplgAtributTabulky& atribut, const TplgTabulkaDef& dedic) {
  // Compared ignoring case, so "id" is refused too.
  if (SameText(atribut.JmenoSys, u"ID") || SameText(atribut.JmenoSys, u"BlokovaniEditoru"))
    Chyba(u"Nelze převzít atribut %s (dědící tabulka %s)!", {atribut.JmenoSys, dedic.JmenoSys});
}

void plgKontrolaAtributu(const TplgAtributTabulky& a, const TplgTabulkaDef& tabulka, int poradi) {
  const String& t = tabulka.JmenoSys;
  const String& j = a.JmenoSys;
  if (j.empty()) Chyba(u"Atribut č. %d musí mít jméno (tabulka:%s) !", {poradi, t});
  // A leading underscore is allowed only with daMimoTabulku.
  if (j.starts_with(u'_') && !a.DalsiVlastnosti.Obsahuje(daMimoTabulku))
    Chyba(u"Atribut %s.%s nesmí začínat na znak '_' !", {t, j});
  if (j.find(u"__") != String::npos) Chyba(u"Atribut %s.%s nesmí obsahovat kombinaci znaků __ !", {t, j});
  if (j.size() > kMaxDelkaAtributu)
    Chyba(u"%s.%s - delka systemoveho nazvu atributu nesmi presahovat %d !", {t, j, kMaxDelkaAtributu});
  if (!plgPlatnyIdentifikator(j)) Chyba(u"%s.%s - systemovy nazev atributu zrejme obsahuje cesky znak nebo mezeru !", {t, j});
  if (a.Typ == taBlbe) Chyba(u"Atribut %s.%s nema definovan typ !", {t, j});
  if (a.Sumovat && !plgJeCiselnyTyp(a.Typ)) Chyba(u"SUMOVAT nemůže být u tohoto typu nastaveno !\r\r%s.%s", {t, j});
  // Runs after DoplnNeutralniHodnoty, so an unset NULL_ has already become NOT NULL. Only an
  // explicit nNULL on a stored boolean fails.
  if (a.Typ == taBoolean && a.Pocitany.empty() && a.NULL_ == nNULL)
    Chyba(u"Atribut %s.%s s typem taBoolean musi byt nNOTNULL (uložený sloupec typu BIT nesmí připouštět NULL) !", {t, j});
  // Types with a length need 1 to 255, while every other type must leave Delka at 0.
  if (plgTypMaDelku(a.Typ)) {
    if (a.Delka == 0) Chyba(u"Atribut %s.%s nema definovanou delku !", {t, j});
    if (a.Delka > kMaxDelkaRetezce)
      Chyba(u"Atribut %s typu [N][VAR]CHAR/[VAR]BINARY nemůže být delší než %d znaků!", {j, kMaxDelkaRetezce});
  } else if (a.Delka != 0) {
    Chyba(u"Atribut %s.%s ma definovanou delku, ale ta se nevyuzije - neni v definici typu vyuzivana. !", {t, j});
  }
}

void plgKontrolaAtributuID(const TplgTabulkaDef& tabulka, int index) {
  // dtBezID exempts the table; otherwise a column named ID is required, matched ignoring case.
  if (tabulka.DalsiVlastnosti.Obsahuje(dtBezID)) return;
  for (const TplgAtributTabulky& a : tabulka.Atributy)
    if (SameText(a.JmenoSys, u"ID")) return;
  Chyba(u"Tabulka %s nemá atribut ID - unita plgTable (%d)!", {tabulka.JmenoSys, index});
}

void plgKontrolaJmenaPrehledu(const TplgVychoziNastaveniBrowse& prehled) {
  if (prehled.Jmeno.size() > kMaxDelkaJmenaPrehledu)
    Chyba(u"Verejne jmeno prehledu nesmi byt delsi jak %d znaku - unita plgBrowse (%s)!",
          {kMaxDelkaJmenaPrehledu, prehled.JmenoView});
}

void plgKontrolaNazvuVazby(const TplgVztahDef& v) {
  if (v.TypLP != tvZadny && v.NazevLP.empty()) Chyba(u"Neni zadan nazev NazevLP - vazba %s", {v.GUIDVazby});
  if (v.NazevLP.size() > kMaxDelkaNazvuVazby)
    Chyba(u"NazevLP nesmi byt delsi jak %d znaku - vazba %s", {kMaxDelkaNazvuVazby, v.GUIDVazby});
  if (v.TypPL != tvZadny && v.NazevPL.empty()) Chyba(u"Neni zadan nazev NazevPL - vazba %s", {v.GUIDVazby});
  if (v.NazevPL.size() > kMaxDelkaNazvuVazby)
    Chyba(u"NazevPL nesmi byt delsi jak %d znaku - vazba %s", {kMaxDelkaNazvuVazby, v.GUIDVazby});
}

void plgKontrolaConstraints(StringView tabulka, std::span<const TplgConstraintTabulky> constraints) {
  // A primary key counts as a clustered index. Example: coPrimaryKey plus coIndexClustered makes
  // the count 2 and fails.
  int clustered = 0;
  for (const TplgConstraintTabulky& c : constraints) {
    const TplgConstraint typ = c.Typ;
    if (typ == coDefault)
      Chyba(u"Tabulka: %s\rIntegritní omezení typu DEFAULT musí byt definovano primo u atributu (ne v poli constraints)!",
            {tabulka});
    if (typ == coCheck && c.JmenoSys.empty()) Chyba(u"Tabulka: %s\rIntegritní omezení typu CHECK musí mít název!", {tabulka});
    if ((typ == coPrimaryKey || typ == coIndexClustered) && ++clustered > 1)
      Chyba(u"Tabulka: %s\rTabulka nemůže mít více než jeden clustered index (nezapomeň: PRIMARY KEY=clustered index)!",
            {tabulka});
    if ((typ == coCheck || typ == coDefault) && c.Vyraz.empty())
      Chyba(u"Chybne definovano integritni omezeni - neni vyplnena polozka Vyraz!\rTabulka: %s (coDefault, coCheck)",
            {tabulka});
    if (typ == coForeignKey && (c.VlastniAtributy.empty() || c.CiziTabulka.empty() || c.CiziAtributy.empty()))
      Chyba(u"Chybne definovano integritni omezeni - neni vyplneno VlastniAtributy nebo CiziTabulka nebo "
            u"CiziAtributy!\rTabulka: %s (coForeignKey)",
            {tabulka});
    if ((typ == coPrimaryKey || typ == coUnique || typ == coIndex || typ == coIndexClustered) && c.Atributy.empty())
      Chyba(u"Chybne definovano integritni omezeni - neni vyplnena polozka Atributy!\rTabulka: %s (coPrimaryKey, "
            u"coUnique, coIndex, coIndexClustered)",
            {tabulka});
    // Unnamed constraints skip the naming rules; a named one needs a known prefix with a double
    // underscore.
    if (c.JmenoSys.empty()) continue;
    bool znamyPrefix = false;
    for (const StringView p : {u"PK__", u"UQ__", u"CK__", u"FK__", u"DF__", u"IX__", u"IC__"})
      znamyPrefix = znamyPrefix || c.JmenoSys.starts_with(p);
    if (!znamyPrefix) Chyba(u"Tabulka: %s, Constraint: %s\rNesoulad integritních omezení!", {tabulka, c.JmenoSys});
    // Primary-key, unique and foreign-key constraints must stay unnamed, so any name on them
    // fails.
    if (typ == coPrimaryKey || typ == coUnique || typ == coForeignKey)
      Chyba(u"Tabulka: %s, Constraint: %s\rIntegritni omezení nesmí mit nadefinováno název - generuje se automaticky!",
            {tabulka, c.JmenoSys});
  }
}

void plgKontrolaJmenaTriggeru(StringView jmeno) {
  if (StartsText(u"ET_", jmeno)) Chyba(u"%s - název triggeru nesmí začínat na \001et_\001 !", {jmeno});
}

void plgKontrolaJmenaProcedury(StringView jmenoSVlastnikem, StringView identifikator) {
  KontrolaJmenaObjektu(jmenoSVlastnikem, identifikator,
                       {u" - chybí prefix v názvu uložené procedury!", u" - uložená procedura musí mít vlastníka 'dbo.'!",
                        u" - chybí identifikátor '%s' v názvu uložené procedury!"},
                       false);
}

void plgKontrolaJmenaFunkce(StringView jmenoSVlastnikem, StringView identifikator) {
  KontrolaJmenaObjektu(jmenoSVlastnikem, identifikator,
                       {u" - chybí prefix v názvu uživatelské funkce!", u" - uživatelská funkce musí mít vlastníka 'dbo.'!",
                        u" - chybí identifikátor '%s' v názvu uživatelské funkce!"},
                       true);
}

void plgKontrolaGUIDAkce(StringView guid) {
  // Compared ignoring case.
  if (SameText(guid, RegistracniGUID)) Chyba(u"GUID akce nemůže být {224BFCE4-62A1-4990-B723-FCF5BD14F45D}!", {});
}

void TplgKontrolaGUIDAkci::Over(StringView guid, StringView jmenoAkce, StringView jmenoTridy) {
  // The set belongs to this object, so duplicates are caught across all calls on it, ignoring
  // case.
  if (!guidy_.insert(UpperCase(guid)).second)
    Chyba(u"Duplicitni GUID externi akce %s - trida %s !", {jmenoAkce, jmenoTridy});
  if (!plgChybaGUID(guid).empty()) Chyba(u"Chybne GUID externi akce %s - trida %s !", {jmenoAkce, jmenoTridy});
}

bool plgPlatnyIdentifikator(StringView text) {
  // Only ASCII letters, digits and underscore, not starting with a digit. "Cena_2" passes, while
  // "2Cena" and "Čena" fail.
  if (text.empty() || (text[0] >= u'0' && text[0] <= u'9')) return false;
  for (const char16_t c : text) {
    const bool pismeno = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    if (!pismeno && !(c >= u'0' && c <= u'9') && c != u'_') return false;
  }
  return true;
}

String plgChybaGUID(StringView text) {
  const String guid(text);
  GUID g{};
  // An empty result means the text parsed as a GUID; otherwise the message quotes the text.
  if (SUCCEEDED(CLSIDFromString(guid.c_str(), &g))) return {};
  return Format(u"'%s' is not a valid GUID value", {text});
}
