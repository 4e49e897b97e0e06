// PortalProgram: the stand-in's languages from a folder of language libraries, and its lifetime.
#include "host/PortalProgram.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <regex>

#include "host/HostText.h"
#include "host/Interruption.h"
#include "host/OstrelProgram.h"
#include "host/TranslationPortal.h"
#include "host/ZipArchive.h"
#include "rtl/FileSystem.h"

const char* const kPortalProgramUsage =
    "  ostrel portal [--port N] [--folder DIR]\n"
    "                              serve the translation portal's stand-in on 127.0.0.1:N (default: a\n"
    "                              free port) with the language libraries *Lng<N>.DLL of DIR (default:\n"
    "                              the folder of ostrel), until Ctrl+C; point the plug-in at it with\n"
    "                              BRENOL_PORTAL=http://127.0.0.1:N or, in ostrel run, --set portal=...\n";

namespace {

struct PortalOptions {
  uint16_t port = 0;
  std::filesystem::path folder;
};

// arguments[0] is the command itself, so options start at index 1 and come in pairs; a repeated
// option overrides the earlier one, and the folder defaults to the one passed in.
std::optional<PortalOptions> Parse(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                                   std::ostream& err) {
  PortalOptions options{0, folder};
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // An unknown option, or a known one with no value after it, ends the parse with a usage error.
    if ((option != "--port" && option != "--folder") || i + 1 >= arguments.size()) {
      err << "ostrel: portal takes --port N and --folder DIR, not '" << option << "'\n";
      return std::nullopt;
    }
    const std::string& value = arguments[++i];
    if (option == "--folder") {
      options.folder = PathFromText(value);
      continue;
    }
    // The digit and length checks run before std::stoi, so stoi never sees a sign or an
    // overflowing number: "70000" passes the length check but is rejected as above 65535, and
    // "+80" is rejected as not all digits. Port 0 is accepted.
    if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(value) > 65535) {
      err << "ostrel: --port needs a port number (0 to 65535), not '" << value << "'\n";
      return std::nullopt;
    }
    options.port = static_cast<uint16_t>(std::stoi(value));
  }
  return options;
}

// The language libraries of the folder by their language number.
std::map<int32_t, std::filesystem::path> LanguageLibraries(const std::filesystem::path& folder) {
  // The whole file name must match, in any case, and at most nine digits keep stoi within int32_t:
  // "FooLng5.DLL" is language 5.
  static const std::regex kName(R"(.*Lng([0-9]{1,9})\.dll)", std::regex::icase);
  std::map<int32_t, std::filesystem::path> found;
  std::error_code error;
  // With the error_code overload, a folder that cannot be opened yields no languages instead of
  // throwing; an entry whose type cannot be read is skipped.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::smatch match;
    const std::string name = PathText(entry.path().filename());
    if (entry.is_regular_file(error) && std::regex_match(name, match, kName))
      found.emplace(std::stoi(match[1].str()), entry.path());
  }
  return found;
}

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool IsPortalProgramCommand(std::string_view command) { return command == "portal"; }

int RunPortalProgram(const std::vector<std::string>& arguments, const std::filesystem::path& programFolder,
                     std::ostream& out, std::ostream& err, const std::function<void(TranslationPortal&)>& wait) {
  const std::optional<PortalOptions> options = Parse(arguments, programFolder, err);
  if (!options) return kOstrelUsage;
  if (!std::filesystem::is_directory(options->folder)) {
    err << "ostrel: " << Printable(PathText(options->folder)) << " is not a folder\n";
    return kOstrelUsage;
  }
  // Ctrl+C ends the wait below, not the process, when no caller waits instead (tests do).
  std::optional<Interruption> interruption;
  if (!wait) interruption.emplace();

  int code = kOstrelOk;
  try {
    TranslationPortal portal(options->port);
    for (const auto& [id, file] : LanguageLibraries(options->folder)) {
      // Each library is zipped alone, under its own file name.
      const std::string archive = ZipArchive({{PathText(file.filename()), Bytes(file)}});
      portal.AddLanguage({id, "L" + std::to_string(id), "Jazyk " + std::to_string(id), archive});
      out << "language " << id << ": " << PathText(file.filename()) << " (" << archive.size() << " bytes zipped)\n";
    }
    std::mutex printing;
    // The mutex keeps lines of concurrent calls from interleaving; std::endl flushes each line so
    // it shows at once.
    portal.OnCall([&](const std::string& line) {
      const std::lock_guard lock(printing);
      out << "  " << line << std::endl;
    });
    out << "Translation portal stand-in at " << portal.Origin() << " (any password); Ctrl+C ends it.\n"
        << "  BRENOL_PORTAL=" << portal.Origin() << "  or  ostrel run ... --set portal=" << portal.Origin()
        << std::endl;
    if (wait)
      wait(portal);
    else
      interruption->Wait();
    // `printing` is declared after `portal` and so is destroyed first; clearing the callback
    // before leaving the block keeps the portal from calling a lambda whose mutex is already gone.
    portal.OnCall(nullptr);
    out << "Translation portal stand-in stopped.\n";
  } catch (const std::runtime_error& error) {
    err << "ostrel: " << error.what() << "\n";
    code = kOstrelFailed;
  }
  return code;
}
