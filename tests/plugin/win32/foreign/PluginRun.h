// PluginRun: one command of the plug-in run as a host that knows nothing of our drivers runs it:
// the plug-in created by its ProgID through the system's COM, a session served from a fixture
// file, the host's own main window handed over as the application window. Plain types only, so
// that the test's window code (written against the system's headers) can use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace foreign_host {

struct PluginCommand {
  std::string fixture;  // a fixture file; empty for a session that answers every query with no rows
  int32_t browse = 0;
  int32_t command = 0;
  std::vector<std::string> settings;  // "KEY=VALUE", as ostrel's --set
  std::string moreFixture;            // fixture lines applied after the file (later answers win)
  int64_t applicationWindow = 0;      // the host's main window, 0 for none
  // Host operations whose first `failures` calls fail, as a host whose window cannot show them.
  std::string failingOperation;
  int failures = 0;
  // The user's answers to the host's yes/no/cancel questions, in order (6 yes, 7 no, 2 cancel).
  std::vector<int32_t> yesNoCancel;
};

struct PluginResult {
  int32_t hresult = 0;
  std::string error;                 // the error information of a failed run
  std::vector<std::string> methods;  // the host operations the plug-in called, in order
  std::vector<std::string> executed;  // the batches (ExecSql), then the queries (OpenSql) it sent
};

// Registers the built plug-in DLL (its DllRegisterServer, as regsvr32 calls it); false with the
// reason.
bool RegisterPlugin(std::string& error);
void UnregisterPlugin();
PluginResult RunPluginCommand(const PluginCommand& command);
// UTF-16 text of the system as UTF-8, for messages and comparisons with the host's batches.
std::string Narrow(const std::wstring& text);

}  // namespace foreign_host
