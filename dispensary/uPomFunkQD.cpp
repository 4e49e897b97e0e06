// The dispensary's runs: realization of documents, generation and realization of consumption
// issue notes, and the opening of related browses.
#include "dispensary/uPomFunkQD.h"

#include <exception>
#include <initializer_list>
#include <vector>

#include "core/plgHlasky.h"
#include "core/plgMain.h"
#include "definitions/plgDefinice.h"
#include "dispensary/frAkce.h"
#include "dispensary/frAkceList.h"
#include "dispensary/qdDefinice.h"
#include "framework/PomFunkPlg.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

int32_t DokladKRealizaci = 0;

namespace {

// Each run drops the table it fills or creates in its SUklidem clean-up. The first table is read
// by kDokladyKRealizaci, the second by kKontrolaGenerovani, and the third is created in Generovani
// and read by kVydejkyKRealizaci.
constexpr StringView kTabRealizace = u"#TabKvrOznacIDProRealQD";
constexpr StringView kTabVydej = u"#TabKvrOznacIDProVydejDoSpot";
constexpr StringView kTabGenerovane = u"#TabGenDZVydejeDoSpot";

// DokladyKRealizaci reads the columns by position (0 ID, 1 series, 2 number, 4 generate flag, 9
// realized flag), so the select list may only grow at its end. Column 4 is 1 when the series
// auto-generates issue notes and some line has spotreba=1. The inner join leaves out documents
// whose series has no row in KTabQDRady.
constexpr StringView kDokladyKRealizaci =
    u"select D.ID,D.rada,D.cislo,isnull(D.IDZam,0)\r"
    u"      ,case when R.AutoGenerVydejkyDoSpotreby=1 AND exists(select * from KTabQDPohyby P where "
    u"P.IDDoklad=D.ID and P.spotreba=1) then 1 else 0 end \r"
    u"      ,isnull(R.RadaOZ,N''), case R.RealizaceOZ when 1 then 1 else 0 end\r"
    u"      ,case when exists(select * from KTabQDPohyby P where P.IDDoklad=D.ID) then 1 else 0 end\r"
    u"      ,isnull(Z.Cislo,0)\r"
    u"      ,case D.realizovano when 1 then 1 else 0 end\r"
    u"  from KtabQDDoklady D \r"
    u"    inner join KTabQDRady R on R.rada=D.rada\r"
    u"    left outer join tabCisZam Z on Z.ID=D.IDZam\r"
    u"  where D.ID in (SELECT X.ID FROM #TabKvrOznacIDProRealQD X) ";

// KontrolaGenerovani reads this by position into TDoklad. RadaOZ is trimmed there, so a value of
// only blanks counts as missing.
constexpr StringView kKontrolaGenerovani =
    u"select D.rada, D.cislo, convert(int, D.realizovano), convert(int, D.GenerovanaVydejkaDoSpotreby), "
    u"isnull(R.RadaOZ,''), \r"
    u"       CASE WHEN EXISTS(SELECT * FROM KTabQDPohyby P WHERE P.IDDoklad=D.ID AND P.spotreba=1) THEN 1 ELSE 0 "
    u"END \r"
    u"  from KtabQDDoklady D \r"
    u"    inner join KTabQDRady R on R.rada=D.rada \r"
    u"  where D.ID in (SELECT ID FROM #TabKvrOznacIDProVydejDoSpot)";

// Only notes flagged AutoReal are realized; the series and number come from the host document and
// label the window's rows.
constexpr StringView kVydejkyKRealizaci =
    u"SELECT T.ID, DZ.RadaDokladu, DZ.PoradoveCislo FROM #TabGenDZVydejeDoSpot T INNER JOIN TabDokladyZbozi DZ ON "
    u"(DZ.ID=T.ID) WHERE T.AutoReal=1";

constexpr TAkceList::TStav kOk = TAkceList::FStOk;
constexpr TAkceList::TStav kVarovani = TAkceList::FStWarning;
constexpr TAkceList::TStav kChyba = TAkceList::FStError;
constexpr TAkceList::TStav kBezi = TAkceList::FStRuning;
// The third column, which AddRadek fills with the state text, and the only cell that Stav
// rewrites.
constexpr int32_t kSloupecStav = 2;

String Hlaska(uint32_t cislo) { return plgHlaska(qdHlaska(cislo)); }

// The result window of the dispensary's runs: series, number and state of each document.
Owned<TAkceList> OknoVysledku(uint32_t titulek, int32_t pocet, bool* stop) {
  // There are three header/width pairs: series, number and state. pocet sizes the progress, and
  // the callers' loops test *stop before each document.
  return TAkceList::CreateAkce(Hlaska(titulek), {Hlaska(5050001), 50, Hlaska(5050128), 100, Hlaska(5050129), 500}, 0,
                               pocet, stop);
}

// Rewrites the most recently added row, so it must follow the AddRadek call for the document
// concerned.
void Stav(TAkceList& okno, TAkceList::TStav stav, const String& text) { okno.EditLastRadek(stav, {kSloupecStav}, {text}); }

// For example, "", "  " and " 0 " all mean no selection, and the runs then return before touching
// any table.
bool JeBezSeznamu(StringView idCarkou) {
  const String id = Trim(idCarkou);
  return id.empty() || id == u"0";
}

// Runs the work, then every clean-up step whatever happened. An error of the work goes on once
// the clean-up is done (errors of the clean-up are then dropped); else the first clean-up error.
void SUklidem(const std::function<void()>& prace, std::initializer_list<std::function<void()>> uklid) {
  std::exception_ptr chyba;
  try {
    prace();
  } catch (...) {
    chyba = std::current_exception();
  }
  // Each step has its own try, so a failing RefreshBrowse still lets the temporary table be
  // dropped.
  for (const std::function<void()>& krok : uklid) {
    try {
      krok();
    } catch (...) {
      if (!chyba) chyba = std::current_exception();
    }
  }
  if (chyba) std::rethrow_exception(chyba);
}

// ---- Realization ---------------------------------------------------------------------------

struct TDokladKRealizaci {
  int32_t id = 0;
  String rada;
  String cislo;
  bool generovatVydejku = false;
  bool realizovano = false;
};

std::vector<TDokladKRealizaci> DokladyKRealizaci(const Ostrel& ostrel) {
  std::vector<TDokladKRealizaci> doklady;
  for (const OxQuery dotaz = ostrel.OpenSql(kDokladyKRealizaci); !dotaz.Eof(); dotaz.Next()) {
    doklady.push_back({.id = dotaz.GetField(0).ToInt(),
                       .rada = dotaz.GetField(1).ToString(),
                       .cislo = dotaz.GetField(2).ToString(),
                       .generovatVydejku = dotaz.GetField(4).ToInt() == 1,
                       .realizovano = dotaz.GetField(9).ToInt() == 1});
  }
  return doklady;
}

// One document: its line (and a second one for its issue note) ends in its result.
void RealizujDoklad(const Ostrel& ostrel, TAkceList& okno, const TDokladKRealizaci& doklad) {
  // The prefix names the step the final state refers to. It switches to the issue-note step once a
  // note is generated.
  String predpona = Hlaska(5050030) + u": ";
  okno.AddRadek(kBezi, {doklad.rada, doklad.cislo, Hlaska(5050130)});
  // Every later step is guarded by okno.IsRuning(), and it relies on a state set by Stav ending
  // that. So an already realized document is neither realized again nor marked OK.
  if (doklad.realizovano) Stav(okno, kVarovani, Hlaska(5050131));
  if (okno.IsRuning()) {
    try {
      ostrel.ExecSql(Format(u"EXEC KEP_QD_RealizaceDokladu @ID=%d", {doklad.id}));
    } catch (const Exception& chyba) {
      Stav(okno, kChyba, predpona + chyba.Message());
    }
  }
  // This reuses the public entry point non-interactively for one document. It works in its own
  // temporary tables, so the realization list stays intact. A true result means a generated note
  // failed to realize, and that is shown as a warning on the note's own row.
  if (okno.IsRuning() && doklad.generovatVydejku) {
    Stav(okno, kOk, predpona + Hlaska(5050133));
    okno.AddRadek(kBezi, {doklad.rada, doklad.cislo, Hlaska(5050059) + u"..."});
    predpona = Hlaska(5050059) + u": ";
    try {
      if (GenerujVydejkyDoSpotreby(ostrel, IntToStr(doklad.id), false)) Stav(okno, kVarovani, predpona + Hlaska(5050134));
    } catch (const Exception& chyba) {
      Stav(okno, kChyba, predpona + chyba.Message());
    }
  }
  // Without a note, row one ends OK with the realization prefix. With a note, row one was already
  // set OK before the note's row was added, and the note's row ends OK with the note prefix.
  if (okno.IsRuning()) Stav(okno, kOk, predpona + Hlaska(5050133));
}

void RealizaceDokladu(const Ostrel& ostrel, StringView id, bool zavritKdyzVseOK) {
  NaplnTabulkuID(ostrel, id, kTabRealizace);
  const std::vector<TDokladKRealizaci> doklady = DokladyKRealizaci(ostrel);
  bool stop = false;
  Owned<TAkceList> okno = OknoVysledku(5050127, static_cast<int32_t>(doklady.size()), &stop);
  for (size_t i = 0; i < doklady.size() && !stop; ++i) {
    RealizujDoklad(ostrel, *okno, doklady[i]);
    okno->Progres(static_cast<int32_t>(i + 1));
  }
  TAkceList::setModalAndKill(okno, zavritKdyzVseOK);
}

// ---- Consumption issue notes ---------------------------------------------------------------

// The interactive check of the listed documents; false when nothing is to be generated (an error
// on a document, or the user stopped).
bool KontrolaGenerovani(const Ostrel& ostrel) {
  struct TDoklad {
    String rada;
    String cislo;
    bool realizovano;
    bool generovana;
    String radaOZ;
    bool spotreba;
  };
  std::vector<TDoklad> doklady;
  for (const OxQuery dotaz = ostrel.OpenSql(kKontrolaGenerovani); !dotaz.Eof(); dotaz.Next()) {
    doklady.push_back({dotaz.GetField(0).ToString(), dotaz.GetField(1).ToString(), dotaz.GetField(2).ToInt() == 1,
                       dotaz.GetField(3).ToInt() == 1, Trim(dotaz.GetField(4).ToString()),
                       dotaz.GetField(5).ToInt() == 1});
  }
  bool stop = false;
  Owned<TAkceList> okno = OknoVysledku(5050135, static_cast<int32_t>(doklady.size()), &stop);
  for (size_t i = 0; i < doklady.size() && !stop; ++i) {
    const TDoklad& d = doklady[i];
    okno->AddRadek(kBezi, {d.rada, d.cislo, Hlaska(5050130)});
    // The checks run in order and only while the row is still running, so the first failing check
    // decides the row. A document that is not realized, or a series without RadaOZ, gives an
    // error; an already generated note, or no consumption line, gives a warning.
    if (!d.realizovano) Stav(*okno, kChyba, Hlaska(5050136));
    if (okno->IsRuning() && d.radaOZ.empty()) Stav(*okno, kChyba, Hlaska(5050137));
    if (okno->IsRuning() && d.generovana) Stav(*okno, kVarovani, Hlaska(5050138));
    if (okno->IsRuning() && !d.spotreba) Stav(*okno, kVarovani, Hlaska(5050139));
    if (okno->IsRuning()) Stav(*okno, kOk, Hlaska(5050140));
    okno->Progres(static_cast<int32_t>(i + 1));
  }
  // A stop kills the window at once and nothing is generated, even for documents already checked
  // OK.
  if (stop) {
    TAkceList::Kill(okno);
    return false;
  }
  // With errors the window waits for the user in any case; with warnings only as well.
  const bool chyby = okno->GetStatistiku(kChyba) > 0;
  TAkceList::setModalAndKill(okno, true);
  // Warnings alone do not block. For example, with three documents of which one is already
  // generated, the result is one warning row and true, so generation goes ahead for the whole
  // list.
  return !chyby;
}

// Realizes the generated host issue notes whose series asks for it; false when the user stopped.
bool RealizaceVydejek(const Ostrel& ostrel, bool interaktivne, bool& chybaRealizace) {
  struct TVydejka {
    int32_t id;
    String rada;
    String cislo;
  };
  std::vector<TVydejka> vydejky;
  for (const OxQuery dotaz = ostrel.OpenSql(kVydejkyKRealizaci); !dotaz.Eof(); dotaz.Next())
    vydejky.push_back({dotaz.GetField(0).ToInt(), dotaz.GetField(1).ToString(), dotaz.GetField(2).ToString()});
  if (vydejky.empty()) return true;
  bool stop = false;
  Owned<TAkceList> okno;
  // Without a window, stop stays false. The non-interactive run therefore realizes every note and
  // reports failures only through chybaRealizace.
  if (interaktivne) okno = OknoVysledku(5050142, static_cast<int32_t>(vydejky.size()), &stop);
  for (size_t i = 0; i < vydejky.size() && !stop; ++i) {
    const TVydejka& v = vydejky[i];
    if (okno) okno->AddRadek(kBezi, {v.rada, v.cislo, Hlaska(5050130)});
    try {
      ostrel.ExecSql(Format(u"EXEC dbo.hp_realizuj_vydej @ID=%d, @DatumRealizace=null, @Uzivatel=0, @Hlidat=1, "
                            u"@BylaChyba=NULL",
                            {v.id}));
    } catch (const Exception& chyba) {
      chybaRealizace = true;
      if (okno) Stav(*okno, kChyba, chyba.Message());
    }
    if (!okno) continue;
    if (okno->IsRuning()) Stav(*okno, kOk, Hlaska(5050133));
    okno->Progres(static_cast<int32_t>(i + 1));
  }
  if (stop) {
    TAkceList::Kill(okno);
    return false;
  }
  TAkceList::setModalAndKill(okno, true);
  return true;
}

// The generation between filling and dropping the temporary tables; false when it ended early.
bool Generovani(const Ostrel& ostrel, StringView id, bool interaktivne, bool& chybaRealizace) {
  NaplnTabulkuID(ostrel, id, kTabVydej);
  // The table is created before the interactive check, so it exists whenever the clean-up in
  // GenerujVydejkyDoSpotreby drops it, including when the check returns false.
  ostrel.ExecSql(u"CREATE TABLE #TabGenDZVydejeDoSpot(ID int NOT NULL, AutoReal bit NOT NULL)");
  if (interaktivne && !KontrolaGenerovani(ostrel)) return false;
  {
    Owned<TAkce> prubeh;
    if (interaktivne) prubeh = TAkce::CShow0(Hlaska(5050141), nullptr);
    ostrel.ExecSql(u"EXEC KEP_QD_GenerVydejDoSpotreby");
    TAkce::Kill(prubeh);
  }
  return RealizaceVydejek(ostrel, interaktivne, chybaRealizace);
}

}  // namespace

int32_t CeleCislo(const Variant& hodnota) { return hodnota.IsNullOrEmpty() ? 0 : hodnota.ToInt(); }

// Only a true boolean or the integer 1 counts as on; 2, -1 or null all give false.
bool JeZapnuto(const Variant& hodnota) {
  if (hodnota.IsNullOrEmpty()) return false;
  if (hodnota.Type() == VT_BOOL) return hodnota.ToBool();
  return hodnota.ToInt() == 1;
}

// With 5 and 7 from IDZeSeznamu, the result is "5,7". With none, it is an empty string.
String SeznamID(StringView idCarkou) {
  String seznam;
  for (const String& id : IDZeSeznamu(idCarkou)) seznam += (seznam.empty() ? u"" : u",") + id;
  return seznam;
}

// Only the framework's Exception is caught. If its trimmed message parses as one of hlasky, that
// message's dispensary text is shown. A non-numeric message parses as 0 and falls through to the
// raw message.
void SmazSHlaskou(const Ostrel& ostrel, std::initializer_list<uint32_t> hlasky, const std::function<void()>& smazani) {
  try {
    smazani();
  } catch (const Exception& chyba) {
    const int32_t cislo = StrToIntDef(Trim(chyba.Message()), 0);
    for (const uint32_t hlaska : hlasky) {
      if (cislo == static_cast<int32_t>(hlaska)) return ostrel.ShowError(Hlaska(hlaska));
    }
    ostrel.ShowError(chyba.Message());
  }
}

// The browse is refreshed and then the realization table dropped. Both happen even when
// realization throws, and that error then propagates.
void RealizujDoklady(const Ostrel& ostrel, StringView idCarkou, bool zavritKdyzVseOK) {
  if (JeBezSeznamu(idCarkou)) return;
  const String id = SeznamID(idCarkou);
  SUklidem([&] { RealizaceDokladu(ostrel, id, zavritKdyzVseOK); },
           {[&] { ostrel.RefreshBrowse(true); }, [&] { ZrusTabulkuID(ostrel, kTabRealizace); }});
}

// The result is the realization-error flag, not success. It is false both for an empty list and
// for a clean run.
bool GenerujVydejkyDoSpotreby(const Ostrel& ostrel, StringView idCarkou, bool interaktivne) {
  if (JeBezSeznamu(idCarkou)) return false;
  const String id = SeznamID(idCarkou);
  bool chybaRealizace = false;
  bool dokonceno = false;
  SUklidem([&] { dokonceno = Generovani(ostrel, id, interaktivne, chybaRealizace); },
           {[&] { ZrusTabulkuID(ostrel, kTabGenerovane); }, [&] { ZrusTabulkuID(ostrel, kTabVydej); }});
  // The notice and refresh come only for an interactive run that was neither stopped nor refused
  // by the check.
  if (interaktivne && dokonceno) {
    ostrel.ShowInfo(Hlaska(5050143));
    ostrel.RefreshBrowse(true);
  }
  return chybaRealizace;
}

// ---- Related browses -------------------------------------------------------------------------

void OtevriSouvisejiciPrehled(const Ostrel& ostrel, const std::function<int32_t()>& cislo, StringView podminka,
                              StringView podminkaOznacenych) {
  // cislo is called only when a browse actually opens, so a lookup that throws, such as
  // CisloPrehleduVydejny, never runs otherwise.
  if (AktualniID(ostrel) == 0) return;
  const String oznacene = SeznamID(ostrel.GetMarkedIds());
  if (oznacene.empty()) return ostrel.OpenBrowse(cislo(), podminka);
  // The comma list is the single argument formatted into podminkaOznacenych.
  ostrel.OpenBrowse(cislo(), Format(podminkaOznacenych, {oznacene}));
}

int32_t CisloPrehleduVydejny(const Ostrel& ostrel, const TplgDefinice& definice, TplgBrowse browse) {
  const TplgVychoziNastaveniBrowse* prehled = definice.Prehled(browse);
  // Throws an Exception naming the browse's enumeration number. Otherwise the number is resolved
  // from the view and the browse name.
  if (!prehled) throw Exception(Format(plgText(u"{Ladit} - přehled %d není definován"), {static_cast<int32_t>(browse)}));
  return plgCisloPrehledu(ostrel, prehled->JmenoView, prehled->Jmeno);
}
