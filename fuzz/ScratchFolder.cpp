// ScratchFolder: mkdtemp in /dev/shm, else in the temporary folder.
#include "fuzz/ScratchFolder.h"

#include <stdlib.h>

#include <string>

#include "fuzz/FuzzInput.h"

ScratchFolder::ScratchFolder() {
  std::error_code error;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                       : std::filesystem::temp_directory_path();
  // mkdtemp fills in the X's of this text in place, so afterwards it names the folder made.
  std::string pattern = (base / "brenol-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) FuzzViolation("no scratch folder can be made");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Errors are ignored so the destructor never throws.
  std::filesystem::remove_all(path_, ignored);
}
