// OstrelProgram: the commands of the ostrel program that work with the plug-in through the class
// registry, as the real host does.
//
//   register [PATH]    loads the plug-in library (default: the one beside the program) and calls
//                      its DllRegisterServer
//   unregister [PATH]  likewise DllUnregisterServer
//   run [--progid ID] --browse N --command N [--fixture FILE] [session options]
//                      creates the plug-in object by ProgID (default the plug-in's own) through
//                      the registry and calls Run on a scripted session served from the fixture
//                      (host/Fixture.h); prints every host call, then the outcome: on failure the
//                      HRESULT and its error text
//   install [--fixture FILE] [--out FILE]
//                      registers the plug-in when the registry does not know it, runs the
//                      unattended installation (command -3 on browse 871) without a screen on the
//                      embedded empty database (no TabPluginInfo row, none of the plug-in's
//                      objects) or the fixture's database, writes every batch the plug-in executed,
//                      in order, to FILE (default install.sql) as a SQL Server script with GO
//                      separators, a comment naming each step and one with the server's message
//                      before each refused batch, and prints what a person would have seen: the
//                      steps, the journal entries, every refused statement or query with the
//                      server's message, the texts of the host's message windows. The script file
//                      is checked before the run (it may not be the fixture) and replaced only
//                      when written whole (host/OutputFile.h). The last line is the verdict:
//                      "Installation finished: ..." and kOstrelOk only when the run succeeded, the
//                      script was written and the database's last version record says
//                      ZmenyOK = 1; otherwise "Installation failed: <why>" and kOstrelFailed.
//   removal [--out FILE]
//                      writes the script that drops the plug-in's own objects from a database
//                      (host/RemovalScript.h) to FILE (default removal.sql), checked and replaced
//                      as install's script is; needs neither the registry nor the plug-in.
//
// Scripts are written as UTF-8 behind a byte-order mark (host/SqlSkript.h).
//
// Numbers on the command line are decimal or 0x hexadecimal and must fit their field
// (host/HostText.h); a fixture or script file that cannot be used is a usage error, reported with
// the file and the reason before anything runs. Every text printed shows control characters as
// escapes.
//
// Session options of run: --set KEY=VALUE (any fixture setting, repeatable), --strict (refuse
// queries the fixture does not answer), --yes / --no (the default answer to the host's questions
// and the console's policy for the plug-in's windows), --system-name NAME, --current-id N,
// --marked-ids LIST, --session-id N.
//
// The plug-in's windows are shown on the console during a run (host/ConsoleDriver.h): without
// --yes or --no they read their input from `in`. With --pictures DIR (run and install) each window
// is also kept as a page in DIR (host/WindowPictures.h); a folder that cannot be used stops the
// command before the run (kOstrelFailed), and a page or PNG that cannot be written is reported on
// `err` and makes the exit code kOstrelFailed, however the run went.
//
// The registry is $OSTREL_REGISTRY, else the user's (sysrt.h).
#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Exit codes of the commands.
inline constexpr int kOstrelOk = 0;
inline constexpr int kOstrelFailed = 1;  // the plug-in, the registry or the host reported a failure
inline constexpr int kOstrelUsage = 2;   // the command line is wrong

// The file name of the plug-in library the program finds beside itself.
#if defined(_WIN32)
inline constexpr const char* kOstrelPluginFile = "PlugKorvex2Brenol.dll";
#else
inline constexpr const char* kOstrelPluginFile = "PlugKorvex2Brenol.so";
#endif

// The usage lines of these commands, for the program's usage text.
extern const char* const kOstrelProgramUsage;

// True for a command this unit serves.
bool IsOstrelProgramCommand(std::string_view command);

// Runs one command; `arguments` starts with the command's name. `programFolder` is where the
// default plug-in library lies.
int RunOstrelProgram(const std::vector<std::string>& arguments, const std::filesystem::path& programFolder,
                     std::istream& in, std::ostream& out, std::ostream& err);
