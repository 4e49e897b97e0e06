// PortalProgram: "ostrel portal [--port N] [--folder DIR]", the translation portal's stand-in
// (TranslationPortal.h) for a person. It serves, as languages, the language libraries found in
// the folder (default: the program's own), each file "<name>Lng<N>.DLL" as language N in a zip
// archive that holds the file under its own name; it takes any non-empty password. It prints its
// address and one line per call, and serves until it is interrupted (Ctrl+C) or terminated.
//
// Point the plug-in at it with the environment value BRENOL_PORTAL=http://127.0.0.1:<port>, or,
// in a run of ostrel, with --set portal=http://127.0.0.1:<port>.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class TranslationPortal;

extern const char* const kPortalProgramUsage;

bool IsPortalProgramCommand(std::string_view command);

// Runs the command; `arguments` starts with "portal". `wait` returns when the stand-in is to stop
// (a test's own); without it the command waits for SIGINT or SIGTERM. Exit codes as OstrelProgram's.
int RunPortalProgram(const std::vector<std::string>& arguments, const std::filesystem::path& programFolder,
                     std::ostream& out, std::ostream& err,
                     const std::function<void(TranslationPortal&)>& wait = nullptr);
