// ProgramStart: what the ostrel program does with its process before anything else, so that its
// commands behave alike on Linux and Windows: the command line as UTF-8 (Windows keeps it as
// UTF-16; argv would hold it in the ANSI code page), the standard streams as bytes (no CR put
// before each LF on Windows, so output files and transcripts are the same), COM initialised for
// the thread, and, on Windows, the program's window-driver slot offered to the plug-in's module.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Prepares the process; call first thing in main.
void PrepareProgramProcess();
// The arguments, argv[0] first, as UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// The folder of the running program; raises std::runtime_error when its path cannot be read whole.
std::filesystem::path ProgramFolder();
