// OutputFile: a file the substitute host writes whole or not at all. Creating one checks, before
// any work is done, that the target can be replaced and makes a fresh temporary file beside it
// (mkstemp: a new name, created exclusively); the text goes there, and Commit flushes it and
// renames it over the target. Until then the previous file stays as it was, and a temporary file
// that is never committed is removed. A target that is a symbolic link keeps the link: its target
// is replaced. An existing target keeps its mode; a new one gets the user's default mode.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "sysrt/Descriptor.h"

class OutputFile {
 public:
  // The file ready to be written, or nothing with the reason in `error`: the target exists but is
  // no regular file, the user may not write it, or its folder takes no new file.
  static std::optional<OutputFile> Create(const std::filesystem::path& target, std::string& error);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  ~OutputFile();

  // Appends to the temporary file; a failure is kept for Commit to report.
  void Write(std::string_view data);
  // Makes the written text the target's; false with the reason in `error` (the target then stays
  // as it was and the temporary file is gone).
  bool Commit(std::string& error);

 private:
  OutputFile(std::filesystem::path real, std::string temporary, Descriptor file, int mode);
  void Discard();

  std::filesystem::path real_;  // the file replaced: the target with its links followed
  std::string temporary_;       // empty once renamed or removed
  Descriptor file_;
  int mode_;
  int writeError_ = 0;
};
