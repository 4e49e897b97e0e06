// OstrelProgram: registration and one run of the plug-in, with what the host saw printed.
#include "host/OstrelProgram.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include "host/ConsoleDriver.h"
#include "host/Fixture.h"
#include "host/HostText.h"
#include "host/NestedRuns.h"
#include "host/RealWindows.h"
#include "host/RemovalScript.h"
#include "host/ScriptedSession.h"
#include "host/SqlSkript.h"
#include "host/WindowPictures.h"
#include "ostrel/ComError.h"
#include "ostrel/ComPtr.h"
#include "ostrel/Interfaces.h"
#include "rtl/Environment.h"
#include "rtl/Exceptions.h"
#include "rtl/FileSystem.h"
#include "sysrt/sysrt.h"

const char* const kOstrelProgramUsage =
    "  ostrel register [PATH]      register the plug-in library (default: the one beside ostrel)\n"
    "  ostrel unregister [PATH]    remove its registration\n"
    "  ostrel run [--progid ID] --browse N --command N [--fixture FILE] [session options]\n"
    "                              run one command of the plug-in on a scripted session (the plug-in\n"
    "                              created by ProgID, default PlugKorvex2Brenol.PlugKorvex2BrenolRun)\n"
    "      session options: --set KEY=VALUE, --strict, --yes, --no, --system-name NAME,\n"
    "                       --current-id N, --marked-ids LIST, --session-id N, --pictures DIR, --windows\n"
    "      --set portal=URL, --set portalTimeout=SECONDS: the translation portal the plug-in calls\n"
    "                       (its BRENOL_PORTAL and BRENOL_PORTAL_TIMEOUT for the run)\n"
    "  ostrel install [--fixture FILE] [--out FILE] [--pictures DIR] [--windows]\n"
    "                              run the unattended installation (command -3 on browse 871) on the\n"
    "                              embedded empty database (or the fixture) and write every batch it\n"
    "                              executes to FILE (default install.sql) as a SQL Server script\n"
    "      --pictures DIR: a numbered HTML page (and, with Chromium, a PNG) of every window shown\n"
    "      --windows: the windows are real windows of the system (the Windows build only): the\n"
    "                 console's commands on standard input (or a person, at a terminal) work them,\n"
    "                 and --pictures keeps a PNG of the screen beside each page\n"
    "  ostrel removal [--out FILE]\n"
    "                              write the script that drops the plug-in's objects from a database,\n"
    "                              its tables with their data, to FILE (default removal.sql), for an\n"
    "                              administrator to review and run\n";

// The empty database that install serves by default (OstrelPrazdnaDatabaze.cpp).
extern const char* const kOstrelPrazdnaDatabaze;

namespace {

constexpr const char* kDefaultProgID = "PlugKorvex2Brenol.PlugKorvex2BrenolRun";

// "failed: HRESULT 0x...: <text>" of a failed call, with the pending error text.
int Failure(std::ostream& err, const std::string& what, HRESULT result) {
  err << "ostrel: " << Printable(what) << " failed: HRESULT " << HexCode(result);
  // Taking the text clears it, so it is printed once and cannot carry over to a later failure.
  if (const String text = TakeErrorText(); !text.empty()) err << ": " << Printable(text);
  err << "\n";
  return kOstrelFailed;
}

std::filesystem::path LibraryPath(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
  // arguments[0] is the command itself. An optional second argument replaces the default library
  // beside the program, and making the path absolute lets the message show exactly the file that
  // was loaded.
  const std::filesystem::path path = arguments.size() > 1 ? PathFromText(arguments[1]) : folder / kOstrelPluginFile;
  return std::filesystem::absolute(path);
}

std::string RegistryPath() {
  // The first call only measures the path. The buffer gets one more byte for the terminator, which
  // resize then drops: a length of 20 gives a 21-byte buffer cut back to 20.
  const int32_t length = SysGetRegistryPath(nullptr, 0);
  std::string path(static_cast<size_t>(length) + 1, '\0');
  SysGetRegistryPath(path.data(), length + 1);
  path.resize(static_cast<size_t>(length));
  return path;
}

// register / unregister: the library's own entry point does the work.
int Registration(const std::vector<std::string>& arguments, const std::filesystem::path& folder, std::ostream& out,
                 std::ostream& err) {
  if (arguments.size() > 2) {
    err << "ostrel: " << arguments[0] << " takes at most one library path\n";
    return kOstrelUsage;
  }
  const bool registering = arguments[0] == "register";
  const std::filesystem::path path = LibraryPath(arguments, folder);
  void* library = SysLoadLibrary(PathText(path).c_str());
  if (!library) {
    err << "ostrel: cannot load " << Printable(PathText(path)) << ": " << SysLastLoadError() << "\n";
    return kOstrelFailed;
  }
  const char* entry = registering ? "DllRegisterServer" : "DllUnregisterServer";
  using EntryFn = HRESULT(COMCALL*)();
  const auto function = reinterpret_cast<EntryFn>(SysGetProcAddress(library, entry));
  if (!function) {
    err << "ostrel: " << Printable(PathText(path)) << " has no " << entry << "\n";
    return kOstrelFailed;
  }
  // The entry point's name becomes the "what" of the message, for example "DllRegisterServer
  // failed: HRESULT ...".
  if (const HRESULT result = function(); FAILED(result)) return Failure(err, entry, result);
  out << (registering ? "registered " : "unregistered ") << Printable(PathText(path)) << " in "
      << Printable(RegistryPath()) << "\n";
  return kOstrelOk;
}

struct RunOptions {
  std::string progID = kDefaultProgID;
  std::optional<int32_t> browse;
  std::optional<int32_t> command;
  std::optional<std::filesystem::path> fixture;
  std::vector<std::string> settings;  // applied after the fixture, in order
  std::vector<std::pair<std::string, std::string>> environment;  // set for the length of the run
  bool strict = false;
  std::optional<bool> defaultYes;
  std::optional<std::filesystem::path> pictures;
  bool windows = false;  // real windows instead of the console
};

// The --windows option where this build has real windows; false (with the reason on err) where
// it has none.
bool RealWindowsAsked(std::ostream& err) {
  const std::string unavailable = RealWindowsUnavailable();
  if (unavailable.empty()) return true;
  err << "ostrel: --windows: " << unavailable << "\n";
  return false;
}

// Reads run's options; an empty optional (with the reason on err) when they are wrong.
std::optional<RunOptions> ParseRun(const std::vector<std::string>& arguments, std::ostream& err) {
  // Options are read left to right, and a repeated option overwrites the earlier one; for --yes
  // and --no, the last one given wins.
  RunOptions options;
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // The lambda consumes the next argument by advancing i, so the loop does not read it again as
    // an option.
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) {
        err << "ostrel: " << option << " needs a value\n";
        return std::nullopt;
      }
      return arguments[++i];
    };
    const auto number = [&](std::optional<int32_t>& target) {
      const auto text = value();
      if (!text) return false;
      const ParsedInteger parsed = ParseHostInteger<int32_t>(*text);
      if (!parsed.value) {
        err << "ostrel: " << option << " needs an integer: " << DescribeIntegerProblem(*text, parsed.problem) << "\n";
        return false;
      }
      // The parse was bounded to the int32_t range, so the cast cannot cut the value.
      target = static_cast<int32_t>(*parsed.value);
      return true;
    };
    const auto setting = [&](const char* key) {
      const auto text = value();
      if (text) options.settings.push_back(std::string(key) + "=" + *text);
      return text.has_value();
    };
    bool ok = true;
    if (option == "--progid") {
      const auto text = value();
      ok = text.has_value();
      if (ok) options.progID = *text;
    } else if (option == "--browse") {
      ok = number(options.browse);
    } else if (option == "--command") {
      ok = number(options.command);
    } else if (option == "--fixture") {
      const auto text = value();
      ok = text.has_value();
      if (ok) options.fixture = PathFromText(*text);
    } else if (option == "--set") {
      const auto text = value();
      ok = text.has_value();
      // These two keys do not reach the session; they become environment variables for the run.
      // substr(7) and substr(14) drop exactly "portal=" and "portalTimeout=".
      if (ok && text->starts_with("portal="))
        options.environment.emplace_back("BRENOL_PORTAL", text->substr(7));
      else if (ok && text->starts_with("portalTimeout="))
        options.environment.emplace_back("BRENOL_PORTAL_TIMEOUT", text->substr(14));
      else if (ok)
        options.settings.push_back(*text);
    } else if (option == "--strict") {
      options.strict = true;
    } else if (option == "--yes" || option == "--no") {
      options.defaultYes = option == "--yes";
    } else if (option == "--pictures") {
      const auto text = value();
      ok = text.has_value();
      if (ok) options.pictures = PathFromText(*text);
    } else if (option == "--windows") {
      // --windows fails the whole parse when this build has no real windows.
      ok = options.windows = RealWindowsAsked(err);
    } else if (option == "--system-name") {
      ok = setting("browse.systemName");
    } else if (option == "--current-id") {
      ok = setting("browse.currentId");
    } else if (option == "--marked-ids") {
      ok = setting("browse.markedIds");
    } else if (option == "--session-id") {
      ok = setting("browse.sessionId");
    } else {
      err << "ostrel: unknown option '" << Printable(option) << "' of run\n";
      ok = false;
    }
    if (!ok) return std::nullopt;
  }
  if (!options.browse || !options.command) {
    err << "ostrel: run needs --browse N and --command N\n";
    return std::nullopt;
  }
  return options;
}

// Builds the session the options describe, keeping the fixture's nested commands in `fixture`;
// false (with the reason on err) for a bad fixture or setting.
bool PrepareSession(const RunOptions& options, ScriptedSession& session, FixtureBlock& fixture, std::ostream& err) {
  try {
    // The fixture file is parsed first, then the --set settings are applied over it in
    // command-line order, so a setting overrides the fixture.
    if (options.fixture) fixture = ParseFixture(ReadFixtureFile(*options.fixture), PathText(*options.fixture));
    ApplyFixtureBlock(fixture, session);
    for (const std::string& setting : options.settings) ApplySetting(setting, session);
  } catch (const EFixtureError& error) {
    err << "ostrel: " << Printable(error.Message()) << "\n";
    return false;
  }
  if (options.strict) session.StrictQueries();
  if (options.defaultYes) session.SetDefaultYesNo(*options.defaultYes);
  // Browse and command are set last, so no fixture line or setting can replace the ones given with
  // --browse and --command.
  session.browse.id = *options.browse;
  session.browse.command = *options.command;
  return true;
}

// The plug-in's settings that live in the process's environment, set for the length of a run.
class EnvironmentForRun {
 public:
  explicit EnvironmentForRun(const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values) {
      // The earlier value is kept as an optional, so a variable that was absent can be restored as
      // absent.
      previous_.emplace_back(name, EnvironmentValue(name.c_str()));
      SetEnvironmentValue(name.c_str(), value);
    }
  }
  ~EnvironmentForRun() {
    // Restoring in reverse order undoes a name given twice correctly. After X=a then X=b,
    // previous_ holds (X, original) then (X, a); the reverse walk sets X to a and then back to the
    // original.
    for (auto it = previous_.rbegin(); it != previous_.rend(); ++it) SetEnvironmentValue(it->first.c_str(), it->second);
  }
  EnvironmentForRun(const EnvironmentForRun&) = delete;
  EnvironmentForRun& operator=(const EnvironmentForRun&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> previous_;
};

// The console shows the plug-in's windows for the length of a run.
class ConsoleForRun {
 public:
  // Without --yes or --no the console asks; otherwise it answers Yes or No by itself.
  ConsoleForRun(std::istream& in, std::ostream& out, const std::optional<bool>& yes)
      : driver_(in, out, !yes ? ConsolePolicy::Ask : *yes ? ConsolePolicy::Yes : ConsolePolicy::No),
        previous_(SysGetWindowDriver()) {
    SysSetWindowDriver(&driver_);
  }
  ~ConsoleForRun() { SysSetWindowDriver(previous_); }
  ConsoleForRun(const ConsoleForRun&) = delete;
  ConsoleForRun& operator=(const ConsoleForRun&) = delete;

 private:
  ConsoleDriver driver_;
  IWindowDriver* previous_;
};

int Run(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err) {
  const std::optional<RunOptions> options = ParseRun(arguments, err);
  if (!options) return kOstrelUsage;
  ScriptedSession session;
  FixtureBlock fixture;
  if (!PrepareSession(*options, session, fixture, err)) return kOstrelUsage;
  std::optional<PictureFolder> picturesFolder;
  // A bad pictures folder stops the command before any COM lookup or plug-in creation.
  if (options->pictures && !(picturesFolder = PreparePicturesFolder(*options->pictures, err))) return kOstrelFailed;

  GUID clsid{};
  const String progID = FromUtf8(options->progID);
  if (const HRESULT result = CLSIDFromProgID(progID.c_str(), &clsid); FAILED(result))
    return Failure(err, "finding " + options->progID + " in " + RegistryPath(), result);
  ComPtr<IOxPlugin3> plugin;
  if (const HRESULT result = CoCreateInstance(clsid, nullptr, IID_IOxPlugin3, reinterpret_cast<void**>(plugin.Put()));
      FAILED(result))
    return Failure(err, "creating " + options->progID, result);

  out << "Run of " << options->progID << " on browse " << *options->browse << ", command " << *options->command
      << "\n";
  HRESULT result = S_OK;
  String errorText;
  bool picturesWritten = true;
  // Nested runs get the same CLSID, so each nested command creates the same class the outer run
  // uses.
  NestedRuns nested(fixture, NestedRunOptions{options->strict, options->defaultYes}, clsid);
  nested.Install(session, fixture);
  const auto runPlugin = [&] {
    result = plugin->Run(&session);
    errorText = FAILED(result) ? TakeErrorText() : String();
    // Releasing the plug-in inside the lambda happens while the environment and window driver of
    // the enclosing block are still in place.
    plugin.Reset();
  };
  {
    // The environment is restored when this block ends, before anything is printed.
    const EnvironmentForRun environment(options->environment);
    if (options->windows) {
      using Input = RealWindowsSetup::Input;
      const Input input = !options->defaultYes ? Input::Console : *options->defaultYes ? Input::Yes : Input::No;
      // The prepared folder moves into the real windows, which then own the pictures.
      RealWindows windows(RealWindowsSetup{input, &in, &out, std::move(picturesFolder)});
      runPlugin();
      picturesWritten = windows.Finish(out, err);
    } else {
      const ConsoleForRun console(in, out, options->defaultYes);
      std::optional<WindowPictures> pictures;
      // The pictures are declared after the console driver, so they are finished and destroyed
      // while that driver is still installed.
      if (picturesFolder) pictures.emplace(std::move(*picturesFolder));
      runPlugin();
      if (pictures) picturesWritten = pictures->Finish(out, err);
    }
  }

  // Calls are printed only after the run, with each nested command shown under the call that
  // started it.
  nested.Print(session, "  ", out);
  if (FAILED(result)) {
    out << "Run failed: HRESULT " << HexCode(result) << "\n" << Printable(errorText) << "\n";
    return kOstrelFailed;
  }
  out << "Run succeeded.\n";
  // Pictures asked for and missing make the run fail as well (the reasons are on err).
  return picturesWritten ? kOstrelOk : kOstrelFailed;
}

// --- install ------------------------------------------------------------------------------------

constexpr int32_t kPluginAdministration = 871;
constexpr int32_t kUnattendedInstallation = -3;
constexpr const char* kDefaultScript = "install.sql";

struct InstallOptions {
  std::optional<std::filesystem::path> fixture;
  std::filesystem::path script = kDefaultScript;
  std::optional<std::filesystem::path> pictures;
  bool windows = false;  // the installation's windows as real windows, running by themselves
};

std::optional<InstallOptions> ParseInstall(const std::vector<std::string>& arguments, std::ostream& err) {
  InstallOptions options;
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--windows") {
      if (!RealWindowsAsked(err)) return std::nullopt;
      options.windows = true;
      continue;
    }
    // Every option other than --windows needs a value, and a missing value gets the same message
    // as an unknown option.
    if ((option != "--fixture" && option != "--out" && option != "--pictures") || i + 1 >= arguments.size()) {
      err << "ostrel: install takes --fixture FILE, --out FILE, --pictures DIR and --windows, not '"
          << Printable(option) << "'\n";
      return std::nullopt;
    }
    const std::filesystem::path path = PathFromText(arguments[++i]);
    if (option == "--fixture")
      options.fixture = path;
    else if (option == "--pictures")
      options.pictures = path;
    else
      options.script = path;
  }
  return options;
}

// "/* name */" on one line: the comment the installation executes when a step or a section of
// the alteration window begins, so that the step shows in the server's trace.
std::optional<String> StepName(StringView batch) {
  if (batch.size() < 6 || !batch.starts_with(u"/* ") || !batch.ends_with(u" */")) return std::nullopt;
  const StringView name = batch.substr(3, batch.size() - 6);
  if (name.find_first_of(u"\r\n") != StringView::npos || name.find(u"*/") != StringView::npos) return std::nullopt;
  return String(name);
}

// The text of a journal entry ("EXEC dbo.hp_ZapisDoZurnalu kind,code,N'text'"), else nothing.
std::optional<String> JournalText(StringView batch) {
  constexpr StringView kJournal = u"EXEC dbo.hp_ZapisDoZurnalu ";
  if (!batch.starts_with(kJournal)) return std::nullopt;
  const size_t quote = batch.find(u"N'");
  if (quote == StringView::npos || !batch.ends_with(u"'")) return std::nullopt;
  String text;
  // The literal runs from after the first N' to before the final quote. Doubled quotes collapse,
  // so N'it''s' yields "it's".
  const StringView literal = batch.substr(quote + 2, batch.size() - quote - 3);
  for (size_t i = 0; i < literal.size(); ++i) {
    text += literal[i];
    if (literal[i] == u'\'' && i + 1 < literal.size() && literal[i + 1] == u'\'') ++i;
  }
  return text;
}

// What a version record of the installation (its UPDATE or INSERT of TabPluginInfo) writes.
struct VersionRecord {
  String version;
  char16_t zmenyOK;
};

std::optional<VersionRecord> RecordedVersion(StringView batch) {
  constexpr StringView kVersion = u"SET @VerzePluginu = N'";
  constexpr StringView kChanges = u"ZmenyOK=";
  if (batch.find(u"TabPluginInfo") == StringView::npos) return std::nullopt;
  const size_t version = batch.find(kVersion);
  const size_t changes = batch.find(kChanges);
  // The check guarantees there is one character after "ZmenyOK=", which is the only character read
  // as the flag.
  if (version == StringView::npos || changes == StringView::npos || changes + kChanges.size() >= batch.size())
    return std::nullopt;
  const size_t start = version + kVersion.size();
  const size_t end = batch.find(u'\'', start);
  if (end == StringView::npos) return std::nullopt;
  // Given a batch containing "SET @VerzePluginu = N'2.1'" and "ZmenyOK=1", this returns version
  // 2.1 with flag '1'.
  return VersionRecord{String(batch.substr(start, end - start)), batch[changes + kChanges.size()]};
}

// The last version record the database took: the host's view of how the installation ended.
std::optional<VersionRecord> LastRecordedVersion(const ScriptedSession& session) {
  std::optional<VersionRecord> last;
  // Only batches the server accepted count, and a later record replaces an earlier one.
  for (const HostCall& call : session.CallsOf(u"ExecSql"))
    if (SUCCEEDED(call.result) && !call.arguments.empty())
      if (auto record = RecordedVersion(call.arguments.front())) last = std::move(record);
  return last;
}

// The executed batches as a SQL Server script, in order; a batch the server refused is preceded
// by its message. Throws ESqlSkript when a batch cannot be carried by a script as it stands.
std::string InstallScript(const ScriptedSession& session, const InstallOptions& options) {
  std::string script = "-- ostrel install: " + std::string(kDefaultProgID) + ", command " +
                       std::to_string(kUnattendedInstallation) + " on browse " +
                       std::to_string(kPluginAdministration) + "\n-- database: " +
                       (options.fixture ? Printable(PathText(*options.fixture)) : "the embedded empty database") + "\n";
  for (const HostCall& call : session.CallsOf(u"ExecSql")) {
    const StringView batch = call.arguments.front();
    // A step comment becomes a section header placed before its batch in the script.
    if (const std::optional<String> step = StepName(batch)) script += "\n-- ==== " + ToUtf8(*step) + " ====\n";
    // A refused batch is still written, so the script repeats exactly what the run tried.
    if (FAILED(call.result)) script += "-- the server refused this batch: " + Printable(call.error) + "\n";
    // This call can throw ESqlSkript; WriteScript catches it so that no file is written.
    script += SqlSkriptBatch(batch);
  }
  return script;
}

// A statement as the alteration window shows it: line by line, continued lines indented.
std::string IndentedLines(StringView text) {
  std::string lines;
  size_t start = 0;
  while (start <= text.size()) {
    // Each pass takes one line. When end reaches the text's end, start moves past it and the loop
    // stops, so a trailing line break leaves one empty last line.
    const size_t end = std::min(text.find_first_of(u"\r\n", start), text.size());
    if (start > 0) lines += "\n          ";
    lines += Printable(text.substr(start, end - start));
    // CR LF counts as one break, and a lone CR or LF as one: "A\r\nB" gives "A", then a newline,
    // ten blanks and "B".
    start = end + (text.substr(end).starts_with(u"\r\n") ? 2 : 1);
  }
  return lines;
}

// What a person would have seen of the installation, in the order it happened: the steps and
// journal entries, every statement or query the server refused with its message, and the texts
// of the host's message windows.
void PrintInstallation(const ScriptedSession& session, std::ostream& out) {
  for (const HostCall& call : session.Calls()) {
    const StringView first = call.arguments.empty() ? StringView() : StringView(call.arguments.front());
    // The failure test comes first, so a refused ExecSql prints as failed and never as a step or
    // journal entry.
    if ((call.method == u"ExecSql" || call.method == u"OpenSql") && FAILED(call.result)) {
      out << "  failed: " << IndentedLines(first) << "\n  server: " << Printable(call.error) << "\n";
    } else if (call.method == u"ExecSql") {
      if (const std::optional<String> step = StepName(first))
        out << "  step: " << Printable(*step) << "\n";
      else if (const std::optional<String> entry = JournalText(first))
        out << "  journal: " << Printable(*entry) << "\n";
    } else if (call.method == u"ShowError" || call.method == u"ShowInfo") {
      out << (call.method == u"ShowError" ? "  error shown: " : "  information shown: ") << Printable(first) << "\n";
    } else if (call.method == u"AskYesNo" || call.method == u"AskYesNoCancel") {
      out << "  question: " << Printable(first) << "\n";
    }
  }
  for (const String& violation : session.Violations()) out << "  unexpected: " << Printable(violation) << "\n";
}

// The summary line: finished only when the run succeeded, the script was written and the
// database's last version record says ZmenyOK = 1.
bool PrintSummary(const std::optional<VersionRecord>& record, bool runSucceeded, bool written, std::ostream& out) {
  const std::string version = record ? Printable(record->version) : std::string();
  // Only the character '1' counts as a recorded success.
  const bool recorded = record && record->zmenyOK == u'1';
  if (recorded && runSucceeded && written) {
    out << "Installation finished: version " << version << " recorded with ZmenyOK = 1.\n";
    return true;
  }
  // The reasons are checked in order, so only the first one that applies is printed: no record,
  // then a flag other than 1, then a failed run, then an unwritten script.
  out << "Installation failed: ";
  if (!record)
    out << "no version was recorded.\n";
  else if (!recorded)
    out << "the last version recorded is " << version << " with ZmenyOK = " << Printable(StringView(&record->zmenyOK, 1))
        << ".\n";
  else if (!runSucceeded)
    out << "the run failed after version " << version << " was recorded with ZmenyOK = 1.\n";
  else
    out << "the script was not written.\n";
  return false;
}

// The host's unattended installer has no screen: while it runs, no window-system driver is in place.
class NoWindowDriver {
 public:
  NoWindowDriver() : previous_(SysGetWindowDriver()) { SysSetWindowDriver(nullptr); }
  ~NoWindowDriver() { SysSetWindowDriver(previous_); }
  NoWindowDriver(const NoWindowDriver&) = delete;
  NoWindowDriver& operator=(const NoWindowDriver&) = delete;

 private:
  IWindowDriver* previous_;
};

// A script file, checked before anything runs: it may not be the fixture (which it would
// replace), and it must be a file that can be replaced.
std::optional<ReplacementFile> OpenScript(const std::filesystem::path& path,
                                          const std::optional<std::filesystem::path>& fixture, std::ostream& err) {
  const std::string name = Printable(PathText(path));
  std::error_code error;
  // With the error_code overload a path that does not exist yet simply compares as different, so a
  // new --out file passes.
  if (fixture && std::filesystem::equivalent(*fixture, path, error)) {
    err << "ostrel: the script " << name << " is the fixture; write it to another --out file\n";
    return std::nullopt;
  }
  std::string reason;
  std::optional<ReplacementFile> file = ReplacementFile::Create(path, reason);
  if (!file) err << "ostrel: the script " << name << " cannot be written: " << reason << "\n";
  return file;
}

// Writes a whole script (behind the byte-order mark) and makes it the file's; false with the
// reason when a batch cannot be carried by a script or the file cannot be written.
bool WriteScript(ReplacementFile& file, const std::function<std::string()>& script, std::string& reason) {
  try {
    // The script is built completely before the first Write, so an ESqlSkript thrown while
    // building it leaves the file untouched.
    const std::string text = script();
    // The byte-order mark must come before the text.
    file.Write(kSqlSkriptBom);
    file.Write(text);
    return file.Commit(reason);
  } catch (const ESqlSkript& error) {
    reason = Printable(error.Message());
    return false;
  }
}

int Install(const std::vector<std::string>& arguments, const std::filesystem::path& folder, std::ostream& out,
            std::ostream& err) {
  const std::optional<InstallOptions> options = ParseInstall(arguments, err);
  if (!options) return kOstrelUsage;
  ScriptedSession session;
  try {
    if (options->fixture)
      ApplyFixtureFile(*options->fixture, session);
    else
      ApplyFixture(kOstrelPrazdnaDatabaze, "the embedded empty database", session);
  } catch (const EFixtureError& error) {
    err << "ostrel: " << Printable(error.Message()) << "\n";
    return kOstrelUsage;
  }
  // The script file is checked before the plug-in runs, so an unusable --out stops the command
  // before anything is executed.
  std::optional<ReplacementFile> script = OpenScript(options->script, options->fixture, err);
  if (!script) return kOstrelUsage;
  session.browse.id = kPluginAdministration;
  session.browse.command = kUnattendedInstallation;
  std::optional<PictureFolder> picturesFolder;
  if (options->pictures && !(picturesFolder = PreparePicturesFolder(*options->pictures, err))) return kOstrelFailed;

  GUID clsid{};
  const String progID = FromUtf8(kDefaultProgID);
  // When the class is not registered, the library beside the program is registered once and the
  // lookup is tried again.
  if (FAILED(CLSIDFromProgID(progID.c_str(), &clsid))) {
    // Passing only the command makes Registration use the default library path.
    if (const int registered = Registration({"register"}, folder, out, err); registered != kOstrelOk) return registered;
    if (const HRESULT result = CLSIDFromProgID(progID.c_str(), &clsid); FAILED(result))
      return Failure(err, std::string("finding ") + kDefaultProgID + " in " + RegistryPath(), result);
  }
  ComPtr<IOxPlugin3> plugin;
  if (const HRESULT result = CoCreateInstance(clsid, nullptr, IID_IOxPlugin3, reinterpret_cast<void**>(plugin.Put()));
      FAILED(result))
    return Failure(err, std::string("creating ") + kDefaultProgID, result);

  out << "Installation of " << kDefaultProgID << " (command " << kUnattendedInstallation << " on browse "
      << kPluginAdministration << ")\n";
  HRESULT result = S_OK;
  String errorText;
  bool picturesWritten = true;
  const auto runPlugin = [&] {
    result = plugin->Run(&session);
    errorText = FAILED(result) ? TakeErrorText() : String();
    plugin.Reset();
  };
  if (options->windows) {
    // The windows show, but nobody works them: the installation runs as unattended as without.
    RealWindows windows(RealWindowsSetup{RealWindowsSetup::Input::Nobody, nullptr, nullptr, std::move(picturesFolder)});
    runPlugin();
    picturesWritten = windows.Finish(out, err);
  } else {
    // The window driver is removed only for the length of this branch; the destructor restores the
    // previous one.
    const NoWindowDriver unattended;
    std::optional<WindowPictures> pictures;
    if (picturesFolder) pictures.emplace(std::move(*picturesFolder));
    runPlugin();
    if (pictures) picturesWritten = pictures->Finish(out, err);
  }
  // The installation is printed before the script is written, so a script failure still leaves the
  // run's story on out.
  PrintInstallation(session, out);
  // A script that cannot carry every batch as it ran is not written at all; the file the run
  // replaces stays as it was (the temporary file goes with `script`).
  std::string reason;
  // The script is built inside the lambda, so WriteScript catches an exception from InstallScript
  // and turns it into a reason.
  const bool written = WriteScript(*script, [&] { return InstallScript(session, *options); }, reason);
  if (written)
    out << "Script of " << session.ExecutedBatches().size() << " batches written to "
        << Printable(PathText(std::filesystem::absolute(options->script))) << "\n";
  else
    err << "ostrel: the script " << Printable(PathText(options->script)) << " cannot be written: " << reason << "\n";
  if (FAILED(result)) out << "Run failed: HRESULT " << HexCode(result) << "\n" << Printable(errorText) << "\n";
  const bool finished = PrintSummary(LastRecordedVersion(session), SUCCEEDED(result), written, out);
  // A successful installation with missing pictures still ends as a failure.
  return finished && picturesWritten ? kOstrelOk : kOstrelFailed;
}

// --- removal ------------------------------------------------------------------------------------

constexpr const char* kDefaultRemovalScript = "removal.sql";

int Removal(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::filesystem::path path = kDefaultRemovalScript;
  for (size_t i = 1; i < arguments.size(); ++i) {
    // The only option is --out with a value, and a repeated --out replaces the earlier one.
    if (arguments[i] != "--out" || i + 1 >= arguments.size()) {
      err << "ostrel: removal takes --out FILE, not '" << Printable(arguments[i]) << "'\n";
      return kOstrelUsage;
    }
    path = PathFromText(arguments[++i]);
  }
  std::optional<ReplacementFile> script = OpenScript(path, std::nullopt, err);
  if (!script) return kOstrelUsage;
  std::string reason;
  if (!WriteScript(*script, [] { return RemovalScript(kPluginObjects); }, reason)) {
    err << "ostrel: the script " << Printable(PathText(path)) << " cannot be written: " << reason << "\n";
    return kOstrelFailed;
  }
  out << "Removal script written to " << Printable(PathText(std::filesystem::absolute(path))) << "\n"
      << "It drops " << RemovalSummary(kPluginObjects) << ", the tables with all their data: review it first.\n";
  return kOstrelOk;
}

}  // namespace

namespace {

// The host's thread creates the plug-in through COM, which it initialises for each command (a
// program that did already only counts one more initialisation).
class ComApartment {
 public:
  // A call that succeeds, including when the thread was already initialised, is balanced by
  // CoUninitialize; a failed one is not.
  ComApartment() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
  ~ComApartment() {
    if (initialised_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialised_;
};

}  // namespace

bool IsOstrelProgramCommand(std::string_view command) {
  return command == "register" || command == "unregister" || command == "run" || command == "install" ||
         command == "removal";
}

int RunOstrelProgram(const std::vector<std::string>& arguments, const std::filesystem::path& programFolder,
                     std::istream& in, std::ostream& out, std::ostream& err) {
  if (arguments.empty() || !IsOstrelProgramCommand(arguments[0])) {
    err << "ostrel: unknown command\n" << kOstrelProgramUsage;
    return kOstrelUsage;
  }
  // Removal only writes a file and needs no COM, so it returns before the apartment is made.
  if (arguments[0] == "removal") return Removal(arguments, out, err);
  // The apartment lives until the command returns, so every plug-in instance is released while COM
  // is still initialised.
  const ComApartment apartment;
  if (arguments[0] == "run") return Run(arguments, in, out, err);
  if (arguments[0] == "install") return Install(arguments, programFolder, out, err);
  // Only register and unregister are left at this point.
  return Registration(arguments, programFolder, out, err);
}
