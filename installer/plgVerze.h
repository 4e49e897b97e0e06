// The plug-in's version record in the host's TabPluginInfo and its change scripts.
//
// The record says which version of the plug-in the database holds and whether the last
// installation completed (ZmenyOK). An installation writes it at its start (the version read,
// ZmenyOK 0), after every change script and after the conversion to Unicode (that script's version,
// ZmenyOK 0) and at its successful end (the plug-in's own version, ZmenyOK 1). So the stored
// version only grows, and a run that stops early leaves the version of the last completed script
// with ZmenyOK 0, from which the next installation resumes.
//
// Change scripts run once per database, in index order, each in a transaction that first takes an
// exclusive lock on TabPluginInfo and rolls back when another installer already wrote that
// script's version. Statements that change the database are shown and executed by the alteration
// window (TplgAlterace); the caller supplies it.
#pragma once

#include <vector>

#include "rtl/String.h"

class Ostrel;
class TplgDefinice;

// The alteration window as the installation steps use it: it shows a list of changes and executes
// the script's statements in order. `titulek` empty: the window's own explanatory text. `tabulky`
// are entries of the table tree (without children), `objekty` the object list: one description per
// statement of the script, in the same order, ending in its marker ("$INFO$" for a section head).
// Answers true only when every statement ran; a refusal or a failed statement answers false (a
// failed statement's error may also be passed on as an exception). The window may leave out
// statements the user unchecked, so it takes the script to edit.
class TplgAlterace {
 public:
  virtual ~TplgAlterace() = default;
  virtual bool Proved(StringView titulek, const std::vector<String>& tabulky, const std::vector<String>& objekty,
                      std::vector<String>& skript) = 0;
};

// "Not installed": the stored version text of a plug-in without a row.
inline constexpr StringView plgVerzeNeinstalovano = u"000000000000";

// The batch that writes the plug-in's row: the version text (twelve hexadecimal digits), the
// identity of the configuration and ZmenyOK; DatumInstalace too on hosts whose table has it.
String SkriptVerze(StringView verze, bool zmenyOK);

// Runs the change scripts that are newer than `aktualniVerze` (the version read at the start of
// the installation). Triggers that are disabled now stay disabled afterwards. True when there was
// nothing to do or everything ran; false when the alteration window was refused or a statement
// failed (the database then holds the version of the last completed script). SQL errors outside
// the window are raised.
bool ProvedZmenoveSkripty(const Ostrel& session, StringView aktualniVerze, TplgAlterace& alterace);
bool ProvedZmenoveSkripty(const Ostrel& session, StringView aktualniVerze, TplgAlterace& alterace,
                          const TplgDefinice& definice);
