// FileSystem: files as the plug-in and the substitute host handle them, the same on Linux and
// Windows.
//
// Names are String (UTF-16) inside; ToPath gives the name the platform's file functions take
// (UTF-8 bytes on Linux, UTF-16 on Windows, so no character is lost on either), FromPath the
// reverse. PathText is a name as the platform's byte-oriented functions (sysrt's) take it and
// messages show it: the name's own bytes on Linux, which need not be UTF-8, UTF-8 on Windows.
// PathFromText is its reverse, for names given as such text (a program's arguments).
//
// ReplacementFile replaces a file whole or not at all. Creating one checks, before any work is
// done, that the target can be replaced (no regular file, or one the user may not write, is
// refused) and makes a fresh temporary file beside it, created exclusively under a new name so it
// is never an existing file or link. The bytes go there; Commit flushes them to the disk and
// renames the file over the target. Until then the previous file stays as it was, and a
// temporary file that is never committed is removed. A target that is a symbolic link keeps the
// link: its target is replaced. An existing target keeps its permissions (its mode on Linux, its
// attributes on Windows); a new one gets the user's default. WriteFileWhole does all of that at
// once and raises EInOutError naming the file and the reason.
//
// ReadRegularFile reads a file whole when it is a regular file of at most `limit` bytes; it is
// opened without waiting, so a FIFO or device given by mistake is refused rather than waited on.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rtl/Exceptions.h"
#include "rtl/String.h"

class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

std::filesystem::path ToPath(StringView name);
String FromPath(const std::filesystem::path& path);
std::string PathText(const std::filesystem::path& path);
std::filesystem::path PathFromText(std::string_view text);

// Whether Windows takes a file name (one part of a path) for a device rather than a file: CON,
// PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 (the digits also superscript), CONIN$ and CONOUT$,
// in any letter case, with any extension and with blanks or dots after them ("nul.sql", "Con ").
// The rule is Windows', the same on every system, so a name meant for Windows can be judged
// anywhere.
bool IsWindowsDeviceName(StringView name);

class ReplacementFile {
 public:
  // The file ready to be written, or nothing with the reason in `error`: the target exists but is
  // no regular file, the user may not write it, or its folder takes no new file.
  static std::optional<ReplacementFile> Create(const std::filesystem::path& target, std::string& error);

  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&&) = delete;
  ReplacementFile(const ReplacementFile&) = delete;
  ~ReplacementFile();

  // Appends to the temporary file; a failure is kept for Commit to report.
  void Write(std::string_view data);
  // Makes the written bytes the target's; false with the reason in `error` (the target then stays
  // as it was and the temporary file is gone).
  bool Commit(std::string& error);

 private:
  struct Platform;  // the open temporary file, its name and the target's (the platform's own)
  explicit ReplacementFile(std::unique_ptr<Platform> platform);
  std::unique_ptr<Platform> platform_;
};

void WriteFileWhole(StringView name, std::string_view bytes);

struct FileContents {
  enum class Outcome { Read, CannotRead, NotRegular, TooLarge };
  Outcome outcome = Outcome::Read;
  std::string bytes;   // when read
  std::string reason;  // why it cannot be read
};
FileContents ReadRegularFile(const std::filesystem::path& path, size_t limit);
