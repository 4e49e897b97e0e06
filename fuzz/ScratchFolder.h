// ScratchFolder: a fresh folder of the process's own for the files a fuzz target writes, in
// memory (/dev/shm) where the machine has it, removed when the process ends normally.
#pragma once

#include <filesystem>

class ScratchFolder {
 public:
  ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
