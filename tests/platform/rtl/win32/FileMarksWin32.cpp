// FileMarks on Windows: the file's attributes.
#include <windows.h>

#include "platform/rtl/FileMarks.h"

namespace {

// Both attributes are one mark, so HasUnusualMarks reports true only when hidden and system are
// each set.
constexpr DWORD kUnusual = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

}  // namespace

void GiveUnusualMarks(const std::filesystem::path& file) {
  // ORs the two marks into the attributes the file already has, so the other attributes stay as
  // they were.
  SetFileAttributesW(file.c_str(), GetFileAttributesW(file.c_str()) | kUnusual);
}

bool HasUnusualMarks(const std::filesystem::path& file) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  // A failed read counts as no marks; otherwise a file that is only hidden reads false.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kUnusual) == kUnusual;
}
