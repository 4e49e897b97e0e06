// NestedRuns: the nested commands of a fixture run as further runs of the plug-in.
#include "host/NestedRuns.h"

#include "host/HostText.h"
#include "ostrel/ComError.h"
#include "ostrel/ComPtr.h"
#include "ostrel/Interfaces.h"
#include "sysrt/sysrt.h"

void NestedRuns::Install(ScriptedSession& session, const FixtureBlock& block) {
  // The lambdas hold this, the session and the block by reference, so all three must outlive every
  // call the session can still receive; the name argument is ignored.
  session.onOpenBrowse = [this, &session, &block](int32_t browse, const String&) {
    Start(session, block, "OpenBrowse", browse);
  };
  session.onEditRecord = [this, &session, &block](int32_t browse, const String&) {
    Start(session, block, "EditRecord", browse);
  };
}

void NestedRuns::Print(const ScriptedSession& session, const std::string& indent, std::ostream& out) const {
  // The index is kept because a Run records the position of the call that started it.
  for (size_t i = 0; i < session.Calls().size(); ++i) {
    const HostCall& call = session.Calls()[i];
    out << indent << Printable(call.Text()) << "\n";
    if (FAILED(call.result)) out << indent << "  failed: " << Printable(call.error) << "\n";
    for (const Run& run : runs_) {
      if (run.owner != &session || run.call != i) continue;
      out << indent << "  > command " << run.command->command << " on browse " << run.command->browse << ":\n";
      // Nested sessions print through this same method, one indent level deeper, so their own
      // nested commands appear below them.
      Print(*run.session, indent + "    ", out);
      if (FAILED(run.result))
        out << indent << "  > failed: HRESULT " << HexCode(run.result) << ": " << Printable(run.error) << "\n";
      else
        out << indent << "  > succeeded.\n";
    }
  }
  for (const String& violation : session.Violations()) out << indent << "unexpected: " << Printable(violation) << "\n";
}

void NestedRuns::Start(ScriptedSession& owner, const FixtureBlock& block, std::string_view operation, int32_t browse) {
  // The callback runs for the call that is being made, which is taken to be the last call the
  // owner has recorded.
  const size_t call = owner.Calls().size() - 1;
  for (const NestedCommand& command : block.nested) {
    // started_ makes each nested command run at most once, even when the plug-in opens the same
    // browse again.
    if (command.operation != operation || command.browse != browse || started_.contains(&command)) continue;
    started_.insert(&command);
    auto session = std::make_unique<ScriptedSession>();
    ApplyFixtureBlock(fixture_, *session, true);
    // The whole fixture goes first and the command's own block is applied on top of it, so the
    // block's directives win.
    ApplyFixtureBlock(command.block, *session);
    if (options_.strict) session->StrictQueries();
    if (options_.defaultYes) session->SetDefaultYesNo(*options_.defaultYes);
    session->browse.id = command.browse;
    session->browse.command = command.command;
    session->browse.sessionId = owner.browse.sessionId + 1;
    session->SetOwner(&owner);
    // Installing the command's block lets a nested run start nested commands of its own.
    Install(*session, command.block);
    // runs_ is a deque because Run below can re-enter Start and append more runs; appending to a
    // deque leaves the reference to this element valid.
    Run& run = runs_.emplace_back(Run{&owner, call, &command, std::move(session), S_OK, String()});
    ComPtr<IOxPlugin3> plugin;
    run.result = CoCreateInstance(clsid_, nullptr, IID_IOxPlugin3, reinterpret_cast<void**>(plugin.Put()));
    if (SUCCEEDED(run.result)) run.result = plugin->Run(run.session.get());
    if (FAILED(run.result)) run.error = TakeErrorText();
  }
}
