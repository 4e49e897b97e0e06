// Fixture: a database state for the ostrel program, read from a text file and applied to a
// ScriptedSession: the host's environment values, the browse context, the answers to queries and
// statements, and the user's answers to questions.
//
// The file is UTF-8 (a byte-order mark at its start is skipped), one directive per line; blank
// lines and lines starting with "#" are skipped.
//
//   set KEY = VALUE          an environment or browse value (keys below)
//   strict queries           refuse queries the fixture does not answer (default: empty result)
//   strict statements        refuse statements the fixture does not answer (default: succeed)
//   query exact SQL          the answer to one query text; "containing PART" or "matching REGEX"
//                            (a QueryPattern, host/QueryPattern.h)
//   statement exact SQL      the same for ExecSql: a script answers both kinds of call, and a
//                            statement only succeeds or fails
//     columns A | B          the answer's columns ...
//     row VALUE | VALUE      ... and its rows (any number) ...
//     fails MESSAGE          ... or, instead of both, the server error it raises
//     then                   starts the answer to the next call of the same script
//   end                      closes the query or statement
//   answer yesno yes|no      queues the user's answer to AskYesNo (also: yesnocancel yes|no|cancel,
//                            import yes|no, pick VALUE [| VALUE], pick cancel)
//   when openbrowse N run C  a command the user runs in browse N once the plug-in has opened it
//                            (OpenBrowse), or, with "editrecord", the command the host runs to
//                            show the record it was asked to edit (EditRecord); the lines up to
//   end                      the matching end are directives of that command's own session
//
// A "when" block describes a nested command: a session of its own, whose owner is the session
// that made the call, on browse N with command C. Its session takes the file's directives that
// describe the database and the host (queries, statements, strictness and every setting but the
// browse.* ones), then the block's own directives (its browse context, answers, and scripts that
// take precedence); blocks may hold blocks of their own, at most kFixtureNestingLimit deep. Each
// block runs once, at the first call of its operation on its browse; blocks of the same call run
// in the order they are written.
//
// In SQL texts, messages and text values \r, \n, \t, \s and \\ stand for a carriage return, a line
// feed, a tab, a blank and a backslash; blanks at the ends of a line are trimmed, so a text that
// begins or ends with one writes it as \s. Values: NULL, integers, decimals with a full stop (no
// inf or nan), or text in single quotes with '' for a quote; cells are separated by "|". Integers
// are decimal (leading zeros too) or 0x hexadecimal, with an optional minus, and must fit their
// field: 32 bits for most settings, 16 for spid, 64 for hostVersion, the application handles and
// row values.
//
// Keys: hostVersion, sqlServerVersion, fontName, fontHeight, fontCharset, warehouse, periodId,
// spid, applicationHandle, applicationIcon, userConfigDatabase, controllerName, hostText.N,
// attributeCaption.Table.Column, attributeConversion.Table.Column; browse.id, browse.command,
// browse.currentId, browse.markedIds (a comma list), browse.systemName, browse.sessionId.
//
// Errors: everything is checked when the text is read (settings, values and their ranges, the
// shape of every answer, that every pattern compiles within its limits and that the file holds
// at most kFixturePatternLimit patterns, host/QueryPattern.h); a line the format does not allow raises
// EFixtureError naming the origin and the line, with control characters shown as escapes, and
// nothing of the file is applied then.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <functional>
#include <vector>

#include "rtl/Exceptions.h"

class ScriptedSession;

class EFixtureError : public Exception {
 public:
  using Exception::Exception;
};

// One directive, applied to a session. `shared` directives describe the database and the host and
// apply to the sessions of nested commands too.
struct FixtureStep {
  std::function<void(ScriptedSession&)> apply;
  bool shared = false;
};

struct NestedCommand;

// Directives and the nested commands they declare, in file order.
struct FixtureBlock {
  std::vector<FixtureStep> steps;
  std::vector<NestedCommand> nested;
};

// A command the host runs in a session of its own when the plug-in calls `operation`
// ("OpenBrowse" or "EditRecord", as the session logs it) on `browse`.
struct NestedCommand {
  std::string operation;
  int32_t browse = 0;
  int32_t command = 0;
  FixtureBlock block;
};

// The largest fixture file read.
inline constexpr uint64_t kFixtureSizeLimit = uint64_t{16} << 20;
// How deep "when" blocks nest.
inline constexpr int kFixtureNestingLimit = 32;

// The text of a fixture file: a regular file of at most kFixtureSizeLimit bytes. Anything else
// (a folder, a device, a FIFO, a file that cannot be opened) raises EFixtureError naming the file
// and the reason.
std::string ReadFixtureFile(const std::filesystem::path& file);
// Reads and checks fixture text (as ApplyFixture does) without applying it.
FixtureBlock ParseFixture(std::string_view text, std::string_view origin);
// Applies the directives of a block (its nested commands are left to the caller); `sharedOnly`
// keeps to the shared ones.
void ApplyFixtureBlock(const FixtureBlock& block, ScriptedSession& session, bool sharedOnly = false);
// Reads a fixture file and applies it to the session.
void ApplyFixtureFile(const std::filesystem::path& file, ScriptedSession& session);
// Applies fixture text; `origin` names it in error messages.
void ApplyFixture(std::string_view text, std::string_view origin, ScriptedSession& session);
// Applies one "KEY = VALUE" setting (as the set directive does); raises EFixtureError for an
// unknown key or a value of the wrong kind.
void ApplySetting(std::string_view setting, ScriptedSession& session);
