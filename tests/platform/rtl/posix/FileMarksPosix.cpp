// FileMarks on Linux: the file's mode.
#include "platform/rtl/FileMarks.h"

namespace {

// The mode 0640: owner read and write, group read, nothing for others.
constexpr std::filesystem::perms kUnusual =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read;

}  // namespace

void GiveUnusualMarks(const std::filesystem::path& file) {
  // With replace, every bit not listed is cleared, so the file ends with exactly 0640.
  std::filesystem::permissions(file, kUnusual, std::filesystem::perm_options::replace);
}

bool HasUnusualMarks(const std::filesystem::path& file) {
  // Masking with all (0777) drops the set-user-ID, set-group-ID and sticky bits, so only the nine
  // permission bits must equal 0640.
  return (std::filesystem::status(file).permissions() & std::filesystem::perms::all) == kUnusual;
}
