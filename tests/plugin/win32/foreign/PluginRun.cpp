// PluginRun: the plug-in by ProgID through the system's COM, served by a scripted session.
#include "PluginRun.h"

#include <filesystem>

#include "host/Fixture.h"
#include "host/NestedRuns.h"
#include "host/ScriptedSession.h"
#include "ostrel/ComError.h"
#include "ostrel/Interfaces.h"
#include "rtl/String.h"
#include "sysrt/sysrt.h"

namespace foreign_host {

namespace {

constexpr const char16_t* kProgId = u"PlugKorvex2Brenol.PlugKorvex2BrenolRun";

// Locates the module holding this function's own code, so the plug-in is looked for beside the
// test binary, not in the working folder.
std::string PluginPath() {
  char path[4096] = {};
  SysGetModuleFileName(reinterpret_cast<const void*>(&PluginPath), path, sizeof path);
  return (std::filesystem::path(path).parent_path() / BRENOL_PLUGIN_FILE).string();
}

using Entry = HRESULT(COMCALL*)();

// Loads the plug-in and calls the named export with no arguments; a load or lookup failure gives
// E_FAIL with the reason in error.
HRESULT CallExport(const char* name, std::string& error) {
  void* const library = SysLoadLibrary(PluginPath().c_str());
  if (!library) {
    error = std::string("cannot load ") + PluginPath() + ": " + SysLastLoadError();
    return E_FAIL;
  }
  const auto entry = reinterpret_cast<Entry>(SysGetProcAddress(library, name));
  if (!entry) {
    error = std::string("no ") + name;
    return E_FAIL;
  }
  const HRESULT result = entry();
  // Only a failure fills error; on success it is left as it was.
  if (FAILED(result)) error = std::string(name) + " failed: " + ToUtf8(TakeErrorText());
  return result;
}

}  // namespace

// Any non-negative result counts as registered, since SUCCEEDED tests only the sign.
bool RegisterPlugin(std::string& error) { return SUCCEEDED(CallExport("DllRegisterServer", error)); }

void UnregisterPlugin() {
  std::string ignored;
  CallExport("DllUnregisterServer", ignored);
}

PluginResult RunPluginCommand(const PluginCommand& command) {
  PluginResult result;
  ScriptedSession session;
  FixtureBlock fixture;
  // Fixture file, then the test's lines, then the settings: each later step can override answers
  // of the earlier ones.
  if (!command.fixture.empty()) fixture = ParseFixture(ReadFixtureFile(command.fixture), command.fixture);
  ApplyFixtureBlock(fixture, session);
  if (!command.moreFixture.empty()) ApplyFixtureBlock(ParseFixture(command.moreFixture, "the test"), session);
  for (const std::string& setting : command.settings) ApplySetting(setting, session);
  session.browse.id = command.browse;
  session.browse.command = command.command;
  session.environment.applicationHandle = command.applicationWindow;
  for (const int32_t answer : command.yesNoCancel) session.QueueYesNoCancel(answer);
  // With failures = 2, the first and second calls of failingOperation fail with E_FAIL; later
  // calls proceed.
  for (int n = 1; n <= command.failures; ++n)
    session.FailNthCallOf(FromUtf8(command.failingOperation), n, E_FAIL, u"The host cannot show it now.");
  GUID clsid{};
  // The ProgID is resolved through the registry, so RegisterPlugin must have run first.
  result.hresult = CLSIDFromProgID(kProgId, &clsid);
  IOxPlugin3* plugin = nullptr;
  if (SUCCEEDED(result.hresult))
    result.hresult = CoCreateInstance(clsid, nullptr, IID_IOxPlugin3, reinterpret_cast<void**>(&plugin));
  // A failed lookup or creation returns with methods and executed left empty.
  if (FAILED(result.hresult)) {
    result.error = "the plug-in cannot be created: " + ToUtf8(TakeErrorText());
    return result;
  }
  // The fixture's nested commands (a record the plug-in asks the host to edit) run as the host
  // runs them: further runs of the plug-in over the window that asked.
  NestedRuns nested(fixture, NestedRunOptions{}, clsid);
  // Installed before Run so that commands the plug-in issues during Run are served.
  nested.Install(session, fixture);
  result.hresult = plugin->Run(&session);
  if (FAILED(result.hresult)) result.error = ToUtf8(TakeErrorText());
  plugin->Release();
  for (const HostCall& call : session.Calls()) result.methods.push_back(ToUtf8(call.method));
  for (const String& batch : session.ExecutedBatches()) result.executed.push_back(ToUtf8(batch));
  // Queries follow all batches, so executed does not keep the order in which the two kinds were
  // sent.
  for (const String& query : session.OpenedQueries()) result.executed.push_back(ToUtf8(query));
  return result;
}

std::string Narrow(const std::wstring& text) {
  // Reinterprets the wide characters as UTF-16 units, which holds where wchar_t is two bytes, as
  // on Windows.
  return ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

}  // namespace foreign_host
