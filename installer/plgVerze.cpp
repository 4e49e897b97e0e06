// The plug-in's version record and its change scripts.
#include "installer/plgVerze.h"

#include "core/plgHlasky.h"
#include "core/plgKonfig.h"
#include "core/plgMain.h"
#include "definitions/plgDefinice.h"
#include "definitions/plgType.h"
#include "installer/plgDDL.h"
#include "ostrel/Ostrel.h"
#include "rtl/Format.h"

namespace {

// Journal codes of this step's entries.
constexpr int32_t kKodZmenovychSkriptu = 8;
constexpr int32_t kKodPrevoduDoUnicode = 80;

// The word that stands for the conversion of the plug-in's tables to Unicode instead of a batch.
constexpr StringView kUnicode = u"UNICODE";

// Keeps the triggers that are disabled before the scripts run, unless a table left by an
// interrupted run already holds the state before that run.
constexpr StringView kZapamatujZakazaneTriggery =
    u"IF OBJECT_ID('dbo.TabTriggeryZakazane') IS NULL CREATE TABLE dbo.TabTriggeryZakazane (ID INT IDENTITY, "
    u"Tabulka SYSNAME, Triger SYSNAME, Datum DATETIME DEFAULT GETDATE())\r"
    u"IF NOT EXISTS(SELECT * FROM TabTriggeryZakazane)    --Jestlize v tabulce uz nejake zaznamy jsou, tak to je "
    u"puvodni stav a v tom pripade nic nemenime\r"
    u"INSERT INTO TabTriggeryZakazane(Tabulka, Triger)\r"
    u"SELECT OBJECT_NAME(parent_id) AS Tabulka, name AS Triger FROM sys.triggers WHERE is_disabled <> 0 AND "
    u"parent_id <> 0 /*DDL trigger*/";

// Disables again the remembered triggers that a script enabled, then forgets them.
constexpr StringView kZakazTriggeryZnovu =
    u"DECLARE @cmd NVARCHAR(MAX)\r"
    u"DECLARE @ErrMsg NVARCHAR(4000)\r"
    u"BEGIN TRY\r"
    u"DECLARE Trig CURSOR LOCAL FAST_FORWARD\r"
    u"FOR SELECT N'DISABLE TRIGGER ' + Triger + N' ON ' + Tabulka FROM TabTriggeryZakazane WHERE Triger IN (SELECT "
    u"name FROM sys.triggers WHERE is_disabled = 0) --Zakazame jen triggery, ktere puvodne byly zakazane a ted jsou "
    u"obnovene\r"
    u"OPEN TRIG\r"
    u"WHILE 1 = 1\r"
    u"BEGIN\r"
    u"FETCH Trig INTO @cmd\r"
    u"IF @@FETCH_STATUS <> 0 BREAK\r"
    u"EXEC(@cmd)\r"
    u"END\r"
    u"CLOSE Trig\r"
    u"DEALLOCATE Trig\r"
    u"TRUNCATE TABLE TabTriggeryZakazane  --Kdyz vsechno dobre dopadne, tak promazeme tabulku\r"
    u"END TRY\r"
    u"BEGIN CATCH\r"
    u"SET @ErrMsg = N'Chyba prikazu: \"' + @cmd + N'\", Cislo: ' + CONVERT(NVARCHAR(10), ERROR_NUMBER()) + ', "
    u"Hlaska: ' + ERROR_MESSAGE()\r"
    u"RAISERROR(@ErrMsg, 16, 1)\r"
    u"END CATCH";

// One change script inside its guard: a second installer that reaches a script whose version is
// already written rolls back with text 31 instead of running it again.
String SkriptSeStrazi(StringView verze, StringView skript) {
  return Format(
      u"/* skript: %s */\rBEGIN TRANSACTION\rIF(SELECT VerzePluginu FROM TabPluginInfo WITH(TABLOCKX) WHERE "
      u"NazevSys=%s)>=%s\rBEGIN\rROLLBACK\rRAISERROR(%s, 16, 1)\rRETURN\rEND\r%s\rCOMMIT",
      {verze, plgNStr(PluginKonfig().PluginSystemoveJmeno()), plgNStr(verze), plgNStr(plgHlaska(31)), skript});
}

// Switches the session to the database; an empty name switches nothing.
void PrepniDatabazi(const Ostrel& session, StringView databaze) {
  const String use = SkriptUse(databaze);
  if (!use.empty()) session.ExecSql(use);
}

bool TabulkaExistuje(const Ostrel& session, StringView jmeno) {
  const OxQuery dotaz = session.OpenSql(Format(u"SELECT OBJECT_ID(%s,'U')", {plgNStr(jmeno)}));
  return !dotaz.Eof() && !dotaz.GetField(0).IsNullOrEmpty();
}

// The databases that hold applicable tables, each once (ignoring case), in table order.
std::vector<String> DatabazeTabulek(const TplgDefinice& definice, StringView aktualniDatabaze) {
  std::vector<String> databaze;
  for (int i = definice.PrvniTabulka(); i <= definice.PosledniTabulka(); ++i) {
    const TplgTabulkaDef* tabulka = definice.Tabulka(i);
    if (!TabulkaPlati(tabulka, {}, {}, false)) continue;
    const String jmeno = tabulka->Databaze.empty() ? String(aktualniDatabaze) : tabulka->Databaze;
    bool znama = false;
    for (const String& d : databaze) znama = znama || SameText(d, jmeno);
    if (!znama) databaze.push_back(jmeno);
  }
  return databaze;
}

// Hands the host every existing Unicode table of every database the plug-in uses; the session is
// back in its own database afterwards, also after an error.
void PrevedDoUnicode(const Ostrel& session, const TplgDefinice& definice) {
  const String aktualni = plgAktualniDatabaze(session);
  struct Navrat {
    const Ostrel& session;
    const String& databaze;
    ~Navrat() {
      try {
        PrepniDatabazi(session, databaze);
      } catch (...) {
        // The conversion's own error is the one to report.
      }
    }
  };
  for (const String& databaze : DatabazeTabulek(definice, aktualni)) {
    const Navrat navrat{session, aktualni};
    PrepniDatabazi(session, databaze);
    String seznam;
    for (int i = definice.PrvniTabulka(); i <= definice.PosledniTabulka(); ++i) {
      const TplgTabulkaDef* tabulka = definice.Tabulka(i);
      if (!TabulkaPlati(tabulka, aktualni, databaze, true) || !TabulkaExistuje(session, tabulka->JmenoSys)) continue;
      if (!seznam.empty()) seznam += u',';
      seznam += u"dbo." + tabulka->JmenoSys;
    }
    if (!seznam.empty()) session.ConvertTablesToUnicode(seznam);
  }
}

// The state of the walk over the change scripts.
struct Pruchod {
  String aktualni;    // C: the version the database holds now
  bool zastaven = false;  // the walk stopped at a conversion to Unicode, which runs next time
};

// One pass over the scripts newer than the current version: ordinary scripts are collected and
// run through the alteration window; a conversion first stops the pass (so that what was
// collected runs first) and runs at the start of the next one. Answers false when the window did
// not run the collected scripts.
bool ProvedPruchod(const Ostrel& session, TplgAlterace& alterace, const TplgDefinice& definice, Pruchod& stav) {
  std::vector<String> davky;
  String cil;
  bool ukoncen = false;
  for (int i = 1; const TplgZmenovySkript* skript = definice.ZmenovySkript(i); ++i) {
    const String verze = plgVerzeText(6, static_cast<uint64_t>(skript->PlatiOd));
    if (CompareText(verze, stav.aktualni) <= 0) continue;
    if (!SameText(skript->Skript, kUnicode)) {
      davky.push_back(SkriptSeStrazi(verze, skript->Skript));
      davky.push_back(SkriptVerze(verze, false));
      cil = verze;
      continue;
    }
    if (!stav.zastaven) {
      stav.zastaven = true;
      ukoncen = true;
      break;
    }
    PrevedDoUnicode(session, definice);
    session.ExecSql(SkriptVerze(verze, false));
    plgZapisDoZurnalu(session, 0, kKodPrevoduDoUnicode, Format(u"%s %s", {verze, plgHlaska(134)}));
    stav.aktualni = verze;
    stav.zastaven = false;
  }
  // A conversion that was due but lies behind the scripts just collected (versions out of index
  // order) does not hold up the next pass.
  stav.zastaven = ukoncen;
  if (davky.empty()) return true;
  if (!ukoncen) cil = plgVerzePluginuText(6);
  const std::vector<String> tabulky{Format(plgHlaska(32), {stav.aktualni, cil})};
  const int pocetSkriptu = static_cast<int>(davky.size() / 2);
  if (!alterace.Proved({}, tabulky, {}, davky)) return false;
  plgZapisDoZurnalu(session, 0, kKodZmenovychSkriptu, Format(u"%s " + plgHlaska(33), {cil, pocetSkriptu}));
  stav.aktualni = cil;
  return true;
}

}  // namespace

String SkriptVerze(StringView verze, bool zmenyOK) {
  const TPluginKonfig& konfigurace = PluginKonfig();
  return Format(
      u"DECLARE @VerzePluginu NVARCHAR(12), @NazevSys NVARCHAR(100)\r"
      u"SET @VerzePluginu = %s\r"
      u"SET @NazevSys = %s\r"
      u"IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=@NazevSys)\r"
      u"UPDATE TabPluginInfo SET\r"
      u"VerzePluginu=@VerzePluginu,\r"
      u"NazevObjektu=%s,\r"
      u"NazevVerejny=%s,\r"
      u"ZmenyOK=%d\r"
      u"WHERE NazevSys=@NazevSys\r"
      u"ELSE\r"
      u"INSERT TabPluginInfo(VerzePluginu,NazevSys,NazevObjektu,NazevVerejny,ZmenyOK)\r"
      u"VALUES(@VerzePluginu,@NazevSys,%2:s,%s,%d)\r"
      u"IF COLUMNPROPERTY(OBJECT_ID(N'dbo.TabPluginInfo',N'U'),N'DatumInstalace',N'AllowsNull')IS NOT NULL\r"
      u"BEGIN\r"
      u"DECLARE @Skript NVARCHAR(500)\r"
      u"SET @Skript = N'UPDATE TabPluginInfo SET DatumInstalace = GETDATE() WHERE NazevSys=' + ''''+@NazevSys+'''' \r"
      u"EXEC(@Skript)\r"
      u"END",
      {plgNStr(verze), plgNStr(konfigurace.PluginSystemoveJmeno()), plgNStr(konfigurace.PluginClassName()),
       plgNStr(konfigurace.PluginVerejneJmeno()), zmenyOK ? 1 : 0});
}

bool ProvedZmenoveSkripty(const Ostrel& session, StringView aktualniVerze, TplgAlterace& alterace) {
  return ProvedZmenoveSkripty(session, aktualniVerze, alterace, plgDefinice());
}

bool ProvedZmenoveSkripty(const Ostrel& session, StringView aktualniVerze, TplgAlterace& alterace,
                          const TplgDefinice& definice) {
  if (CompareText(aktualniVerze, plgVerzeNeinstalovano) <= 0) return true;
  session.ExecSql(kZapamatujZakazaneTriggery);
  Pruchod stav{.aktualni = String(aktualniVerze)};
  do {
    if (!ProvedPruchod(session, alterace, definice, stav)) return false;
  } while (stav.zastaven);
  session.ExecSql(kZakazTriggeryZnovu);
  return true;
}
