// FixtureCommand: a plug-in command on a fixture, nested commands included, in this process.
#include "win32/driver/FixtureCommand.h"

#include "core/plgObjekt.h"
#include "ostrel/ComError.h"
#include "rtl/String.h"

// The fixture is read and parsed once here, and `fixture_` is the base block for every session
// this object creates.
FixtureCommand::FixtureCommand(const std::filesystem::path& fixture)
    : fixture_(ParseFixture(ReadFixtureFile(fixture), fixture.string())) {}

HRESULT FixtureCommand::Run(int32_t browse, int32_t command, const std::vector<std::string>& settings) {
  // Sessions sit in `unique_ptr`s, so their addresses stay fixed while nested sessions are
  // appended during the run. The handlers `Serve` installs hold these sessions by reference, which
  // depends on that.
  ScriptedSession& session = *sessions_.emplace_back(std::make_unique<ScriptedSession>());
  ApplyFixtureBlock(fixture_, session);
  // Settings are applied after the fixture block, so a "KEY=VALUE" given here overrides what the
  // fixture sets.
  for (const std::string& setting : settings) ApplySetting(setting, session);
  // Handlers must be installed before the plug-in runs, because nested commands start from inside
  // `plugin->Run`.
  Serve(session, fixture_);
  return RunPluginCommand(session, browse, command, error_);
}

HRESULT RunPluginCommand(ScriptedSession& session, int32_t browse, int32_t command, String& error) {
  session.browse.id = browse;
  session.browse.command = command;
  const ComPtr<IOxPlugin3> plugin = TPluginObject::Create();
  const HRESULT result = plugin->Run(&session);
  // `error` is written only on failure; on success it keeps whatever it held before.
  if (FAILED(result)) error = TakeErrorText();
  return result;
}

void FixtureCommand::Serve(ScriptedSession& session, const FixtureBlock& block) {
  // `block` is `fixture_` or a nested block within it, so it lives as long as this object.
  session.onOpenBrowse = [this, &session, &block](int32_t browse, const String&) {
    Start(session, block, "OpenBrowse", browse);
  };
  session.onEditRecord = [this, &session, &block](int32_t browse, const String&) {
    Start(session, block, "EditRecord", browse);
  };
}

void FixtureCommand::Start(ScriptedSession& owner, const FixtureBlock& block, std::string_view operation,
                           int32_t browse) {
  for (const NestedCommand& nested : block.nested) {
    // A nested command is keyed by its address in `started_`, so it runs at most once even if its
    // browse is opened again.
    if (nested.operation != operation || nested.browse != browse || started_.contains(&nested)) continue;
    started_.insert(&nested);
    ScriptedSession& session = *sessions_.emplace_back(std::make_unique<ScriptedSession>());
    ApplyFixtureBlock(fixture_, session, true);
    ApplyFixtureBlock(nested.block, session);
    session.browse.id = nested.browse;
    session.browse.command = nested.command;
    // Each nesting level gets a session id one above its owner's: 1 under 0, then 2.
    session.browse.sessionId = owner.browse.sessionId + 1;
    session.SetOwner(&owner);
    Serve(session, nested.block);
    const ComPtr<IOxPlugin3> plugin = TPluginObject::Create();
    // A nested failure does not stop the outer run; it is only recorded for `Problems()`.
    if (FAILED(plugin->Run(&session)))
      problems_.push_back("command " + std::to_string(nested.command) + " on browse " + std::to_string(browse) +
                          " failed: " + ToUtf8(TakeErrorText()));
  }
}

std::vector<String> FixtureCommand::Sql() const {
  std::vector<String> sql;
  for (const auto& session : sessions_) {
    // Within each session, queries come before batches, so the list is not in time order across
    // the two.
    for (const String& query : session->OpenedQueries()) sql.push_back(query);
    for (const String& batch : session->ExecutedBatches()) sql.push_back(batch);
  }
  return sql;
}

std::vector<std::string> FixtureCommand::Problems() const {
  std::vector<std::string> problems = problems_;
  for (const auto& session : sessions_)
    for (const String& violation : session->Violations()) problems.push_back("unexpected: " + ToUtf8(violation));
  return problems;
}
