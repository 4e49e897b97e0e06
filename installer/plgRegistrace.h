// Registration of the plug-in in the host's system tables: its browses with their views, column
// definitions, folders and actions (TabObecnyPrehled, TabSoudky, TabSoudkyPoradi, TabPravaSoudky,
// TabExtKom), its actions on host browses, its links (TabObecnaVazba), the attributes it adds to
// host tables (TabUzivAtr), its messages in every loadable language (TabExtHlasky), its group of
// customisation tools (TabSkupinaExt) and its own installation script.
//
// Every object becomes one idempotent batch (update the existing row or insert a new one, in a
// transaction of its own where it writes more than one row), so registration runs again on every
// installation and changes nothing but the change date and author of what exists. The batches are
// collected with one description each and executed in order by the alteration window
// (TplgAlterace); nothing is written outside it. Every text from the definitions reaches SQL as a
// Unicode literal.
//
// Two installation steps use this unit, in this order: the host-attribute step
// (RegistrujExterniAtributy), which also collects the host attributes whose editor browse is one
// of the plug-in's own browses, and the registration step (RegistrujPrehledy), which registers the
// browses and then gives those attributes their browse numbers.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/plgHlasky.h"
#include "rtl/String.h"

class Ostrel;
class TplgAlterace;
class TplgAkcePrehledu;
class TplgDefinice;
class TplgKontrolaGUIDAkci;

// A host attribute whose editor browse is a plug-in browse, named by its view (DPSN): its number
// is known only once the browses are registered.
struct TplgDPSNExtAttr {
  String Tabulka;
  String Atribut;
  String DPSN;
};

// The parallel lists of one registration: batches and their descriptions. A section starts with
// the batch "/* title */" and the description "*** title ***$INFO$"; an object adds its batch
// under the comment of its description and the description followed by its marker, by which the
// alteration window picks the icon.
class TplgRegistrace {
 public:
  void Sekce(StringView titulek);
  void Pridej(StringView popis, StringView znacka, StringView davka);
  // Only the description, for a batch whose text already carries its comment.
  void PridejBezKomentare(StringView popis, StringView znacka, StringView davka);

  std::vector<String> Davky;
  std::vector<String> Popisy;
};

// Markers of the object descriptions.
inline constexpr StringView plgZnackaInfo = u"$INFO$";
inline constexpr StringView plgZnackaView = u"$VIEW$";
inline constexpr StringView plgZnackaAkce = u"$AKCE$";
inline constexpr StringView plgZnackaVztah = u"$VZTAH$";
inline constexpr StringView plgZnackaExtAtr = u"$EXATR$";
inline constexpr StringView plgZnackaSoudek = u"$SOUDEK$";
inline constexpr StringView plgZnackaHlasky = u"$HLASKY$";
inline constexpr StringView plgZnackaVlastni = u"$VLASTNI$";

// ---- Values every batch uses ------------------------------------------------------------------

// The author of registered rows: the plug-in's system name followed by the SQL login in
// parentheses, as an SQL expression.
String SkriptAutor();
// The group (Skupina) of registered rows: the plug-in's public name, at most 30 characters.
String plgSkupinaRegistrace();
// The GUID of the message (without braces) when it has one, so that the host translates it
// through TabExtHlasky; otherwise the text.
String TextNeboGUID(TplgTxt cislo, StringView text);

// ---- The action check of an installation run ------------------------------------------------

// Puts the installation run's action-GUID check in force for the action scripts built during its
// life (SkriptAkciPrehledu), so every action GUID is unique across the whole run. Without one in
// force, each action script checks its own actions only.
class TplgKontrolaAkciBehu {
 public:
  explicit TplgKontrolaAkciBehu(TplgKontrolaGUIDAkci& kontrola);
  ~TplgKontrolaAkciBehu();
  TplgKontrolaAkciBehu(const TplgKontrolaAkciBehu&) = delete;
  TplgKontrolaAkciBehu& operator=(const TplgKontrolaAkciBehu&) = delete;

 private:
  TplgKontrolaGUIDAkci* predchozi_;
};

// ---- Pieces --------------------------------------------------------------------------------------

// One row of TabExtHlasky: a message's GUID (without braces), language, text and group.
struct TplgRadekHlasky {
  String GUID;
  int32_t Jazyk = 0;
  String Hlaska;
  String Skupina;
};
// The MERGE batches that write the rows, 30 rows to a batch.
std::vector<String> SkriptyExternichHlasek(std::span<const TplgRadekHlasky> radky);
// The rows of every message with a GUID in every language that can be loaded (the user's
// languages are selected again afterwards).
std::vector<TplgRadekHlasky> RadkyExternichHlasek(const Ostrel& session);

// ---- The two installation steps ---------------------------------------------------------------

// The host attributes that apply. Those whose editor browse is a plug-in browse are added to
// `cekajici`. True when there was nothing to register or the window ran every batch.
bool RegistrujExterniAtributy(const Ostrel& session, std::vector<TplgDPSNExtAttr>& cekajici, TplgAlterace& alterace);
bool RegistrujExterniAtributy(const Ostrel& session, std::vector<TplgDPSNExtAttr>& cekajici, TplgAlterace& alterace,
                              const TplgDefinice& definice);

// Browses, pending browse numbers, actions on host browses, links, folder order, messages, the
// tool group and the plug-in's own script, in that order. True when the window ran every batch.
bool RegistrujPrehledy(const Ostrel& session, const std::vector<TplgDPSNExtAttr>& cekajici, TplgAlterace& alterace);
bool RegistrujPrehledy(const Ostrel& session, const std::vector<TplgDPSNExtAttr>& cekajici, TplgAlterace& alterace,
                       const TplgDefinice& definice);

// The batch lists of the two steps, without executing them (the steps hand them to the window).
TplgRegistrace SkriptyExternichAtributu(std::vector<TplgDPSNExtAttr>& cekajici, const TplgDefinice& definice);
TplgRegistrace SkriptyRegistrace(const Ostrel& session, const std::vector<TplgDPSNExtAttr>& cekajici,
                                 const TplgDefinice& definice);
