// Fixture: a database state for the ostrel program, read from a text file and applied to a
// ScriptedSession: the host's environment values, the browse context, the answers to queries and
// statements, and the user's answers to questions.
//
// The file is UTF-8, one directive per line; blank lines and lines starting with "#" are skipped.
//
//   set KEY = VALUE          an environment or browse value (keys below)
//   strict queries           refuse queries the fixture does not answer (default: empty result)
//   strict statements        refuse statements the fixture does not answer (default: succeed)
//   query exact SQL          the answer to one query text; "containing PART" or "matching REGEX"
//   statement exact SQL      the same for ExecSql: a script answers both kinds of call, and a
//                            statement only succeeds or fails
//     columns A | B          the answer's columns ...
//     row VALUE | VALUE      ... and its rows (any number) ...
//     fails MESSAGE          ... or the server error it raises instead
//     then                   starts the answer to the next call of the same script
//   end                      closes the query or statement
//   answer yesno yes|no      queues the user's answer to AskYesNo (also: yesnocancel yes|no|cancel,
//                            import yes|no, pick VALUE [| VALUE], pick cancel)
//
// In SQL texts and messages \r, \n, \t and \\ stand for a carriage return, a line feed, a tab and
// a backslash. Values: NULL, integers (decimal or 0x hexadecimal), decimals with a full stop, or
// text in single quotes with '' for a quote; cells are separated by "|".
//
// Keys: hostVersion, sqlServerVersion, fontName, fontHeight, fontCharset, warehouse, periodId,
// spid, applicationHandle, applicationIcon, userConfigDatabase, controllerName, hostText.N,
// attributeCaption.Table.Column, attributeConversion.Table.Column; browse.id, browse.command,
// browse.currentId, browse.markedIds (a comma list), browse.systemName, browse.sessionId.
//
// Errors: a line the format does not allow raises EFixtureError naming the line; nothing of the
// file is applied then.
#pragma once

#include <filesystem>
#include <string_view>

#include "rtl/Exceptions.h"

class ScriptedSession;

class EFixtureError : public Exception {
 public:
  using Exception::Exception;
};

// Reads a fixture file and applies it to the session.
void ApplyFixtureFile(const std::filesystem::path& file, ScriptedSession& session);
// Applies fixture text; `origin` names it in error messages.
void ApplyFixture(std::string_view text, std::string_view origin, ScriptedSession& session);
// Applies one "KEY = VALUE" setting (as the set directive does); raises EFixtureError for an
// unknown key or a value of the wrong kind.
void ApplySetting(std::string_view setting, ScriptedSession& session);
