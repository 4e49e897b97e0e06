// NestedRuns: the commands a host runs in sessions of their own when the plug-in opens a browse or
// a record (a fixture's "when" blocks), and what they printed. A nested command is another run of
// the plug-in, created as the host creates it for every command, with the session that started it
// as its owner; its calls are printed under the call that started it. The runs live as long as
// this object, which the sessions' callbacks point to.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "host/Fixture.h"
#include "host/ScriptedSession.h"

// How the nested sessions answer, as the outer one does.
struct NestedRunOptions {
  bool strict = false;                // an unexpected query fails
  std::optional<bool> defaultYes;     // the answer to every yes/no question, when set
};

class NestedRuns {
 public:
  // `fixture` is the whole fixture (its directives apply to every nested session first).
  NestedRuns(const FixtureBlock& fixture, NestedRunOptions options, const GUID& clsid)
      : fixture_(fixture), options_(options), clsid_(clsid) {}
  NestedRuns(const NestedRuns&) = delete;
  NestedRuns& operator=(const NestedRuns&) = delete;

  // Serves the nested commands of `block` for the calls of `session`.
  void Install(ScriptedSession& session, const FixtureBlock& block);
  // Prints the session's calls, each followed by the nested commands it started.
  void Print(const ScriptedSession& session, const std::string& indent, std::ostream& out) const;

 private:
  struct Run {
    const ScriptedSession* owner;
    size_t call;
    const NestedCommand* command;
    std::unique_ptr<ScriptedSession> session;
    HRESULT result = S_OK;
    String error;
  };

  void Start(ScriptedSession& owner, const FixtureBlock& block, std::string_view operation, int32_t browse);

  const FixtureBlock& fixture_;
  const NestedRunOptions options_;
  const GUID clsid_;
  std::deque<Run> runs_;
  std::set<const NestedCommand*> started_;
};
