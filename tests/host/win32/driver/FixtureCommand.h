// FixtureCommand: one command of the plug-in run in this process on the database state of a
// fixture file, as the ostrel program runs it: the settings given as its --set would give them,
// and the fixture's "when" blocks as nested commands, each a new plug-in object in a session of
// its own owned by the calling one. The window driver the test installed shows the windows.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/Fixture.h"
#include "host/ScriptedSession.h"

// Runs command `command` started from browse `browse` on a session the caller prepared, as the
// host runs a plug-in command (a new plug-in object); the failure's text goes to `error`.
HRESULT RunPluginCommand(ScriptedSession& session, int32_t browse, int32_t command, String& error);

class FixtureCommand {
 public:
  explicit FixtureCommand(const std::filesystem::path& fixture);

  // Runs command `command` started from browse `browse`; settings are "KEY=VALUE" as ostrel's
  // --set takes them ("browse.currentId=1"). The failure's text, if any, is in Error().
  HRESULT Run(int32_t browse, int32_t command, const std::vector<std::string>& settings = {});

  const String& Error() const { return error_; }
  // Every query and batch the command and its nested commands sent, in the order of the sessions.
  std::vector<String> Sql() const;
  // What went wrong beyond the run's own result: a nested command that failed, a query the
  // fixture does not answer in a strict session.
  std::vector<std::string> Problems() const;

 private:
  void Serve(ScriptedSession& session, const FixtureBlock& block);
  void Start(ScriptedSession& owner, const FixtureBlock& block, std::string_view operation, int32_t browse);

  FixtureBlock fixture_;
  std::deque<std::unique_ptr<ScriptedSession>> sessions_;
  std::set<const NestedCommand*> started_;
  std::vector<std::string> problems_;
  String error_;
};
