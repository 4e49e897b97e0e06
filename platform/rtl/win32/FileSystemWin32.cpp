// FileSystem on Windows: names are UTF-16; files are replaced through a new file made with
// CREATE_NEW (with the attributes of the file it replaces) and MoveFileEx, and read through a
// handle whose type is checked first.
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <random>
#include <utility>

#include "rtl/FileSystem.h"
#include "rtl/win32/FileHandle.h"
#include "rtl/win32/SystemError.h"

namespace {

const wchar_t* W(const std::filesystem::path& path) { return path.c_str(); }

// The attributes of a replaced file that its replacement takes over (the others the system keeps
// itself, or a replacement is refused for them).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_TEMPORARY;


}  // namespace

std::filesystem::path ToPath(StringView name) { return std::filesystem::path(std::u16string(name)); }
String FromPath(const std::filesystem::path& path) { return path.u16string(); }
std::string PathText(const std::filesystem::path& path) { return ToUtf8(path.u16string()); }
std::filesystem::path PathFromText(std::string_view text) { return ToPath(FromUtf8(text)); }

struct ReplacementFile::Platform {
  std::filesystem::path real;       // the file replaced: the target with its links followed
  std::filesystem::path temporary;  // empty once renamed or removed
  FileHandle file;
  DWORD writeError = 0;

  void Discard() {
    file.Close();
    if (!temporary.empty()) DeleteFileW(W(std::exchange(temporary, std::filesystem::path())));
  }
};

std::optional<ReplacementFile> ReplacementFile::Create(const std::filesystem::path& target, std::string& error) {
  // A device (NUL, CON, nul.sql, ...) is found under any folder: the check of what stands there
  // would not see it, and the rename at the end would fail after all the work.
  if (IsWindowsDeviceName(FromPath(target.filename()))) {
    error = "it is not a regular file";
    return std::nullopt;
  }
  std::error_code failure;
  std::filesystem::path real = target;
  if (std::filesystem::exists(target, failure)) real = std::filesystem::canonical(target, failure);
  if (failure) {
    error = failure.message();
    return std::nullopt;
  }
  const DWORD attributes = GetFileAttributesW(W(real));
  DWORD kept = FILE_ATTRIBUTE_NORMAL;
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
      error = "it is not a regular file";
      return std::nullopt;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) {
      error = SystemErrorText(ERROR_ACCESS_DENIED);
      return std::nullopt;
    }
    if (attributes & kKeptAttributes) kept = attributes & kKeptAttributes;
  }
  const std::filesystem::path folder = real.has_parent_path() ? real.parent_path() : std::filesystem::path(L".");
  std::random_device random;
  auto platform = std::make_unique<Platform>();
  for (int attempt = 0; attempt < 16 && !platform->file.valid(); ++attempt) {
    platform->temporary = folder / (L"." + real.filename().wstring() + L"." + std::to_wstring(random()) + L".tmp");
    platform->file = FileHandle(CreateFileW(W(platform->temporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW, kept, nullptr));
    if (!platform->file.valid() && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (!platform->file.valid()) {
    error = SystemErrorText(GetLastError());
    platform->temporary.clear();
    return std::nullopt;
  }
  platform->real = std::move(real);
  return ReplacementFile(std::move(platform));
}

ReplacementFile::ReplacementFile(std::unique_ptr<Platform> platform) : platform_(std::move(platform)) {}
ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept = default;

ReplacementFile::~ReplacementFile() {
  if (platform_) platform_->Discard();
}

void ReplacementFile::Write(std::string_view data) {
  Platform& p = *platform_;
  while (p.writeError == 0 && !data.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(p.file.get(), data.data(), chunk, &written, nullptr)) {
      p.writeError = GetLastError();
      break;
    }
    data.remove_prefix(written);
  }
}

bool ReplacementFile::Commit(std::string& error) {
  Platform& p = *platform_;
  DWORD problem = p.writeError;
  if (problem == 0 && !FlushFileBuffers(p.file.get())) problem = GetLastError();
  if (problem == 0 && !p.file.Close()) problem = GetLastError();
  if (problem == 0 &&
      !MoveFileExW(W(p.temporary), W(p.real), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    problem = GetLastError();
  if (problem != 0) {
    error = SystemErrorText(problem);
    p.Discard();
    return false;
  }
  p.temporary.clear();
  return true;
}

FileContents ReadRegularFile(const std::filesystem::path& path, size_t limit) {
  using Outcome = FileContents::Outcome;
  if (IsWindowsDeviceName(FromPath(path.filename()))) return {Outcome::NotRegular, {}, {}};
  const DWORD attributes = GetFileAttributesW(W(path));
  if (attributes == INVALID_FILE_ATTRIBUTES) return {Outcome::CannotRead, {}, SystemErrorText(GetLastError())};
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return {Outcome::NotRegular, {}, {}};
  const FileHandle in(CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!in.valid()) return {Outcome::CannotRead, {}, SystemErrorText(GetLastError())};
  if (GetFileType(in.get()) != FILE_TYPE_DISK) return {Outcome::NotRegular, {}, {}};
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(in.get(), &size)) return {Outcome::CannotRead, {}, SystemErrorText(GetLastError())};
  if (static_cast<unsigned long long>(size.QuadPart) > limit) return {Outcome::TooLarge, {}, {}};
  FileContents contents;
  char chunk[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in.get(), chunk, sizeof chunk, &got, nullptr)) return {Outcome::CannotRead, {}, SystemErrorText(GetLastError())};
    if (got == 0) break;
    contents.bytes.append(chunk, got);
    if (contents.bytes.size() > limit) return {Outcome::TooLarge, {}, {}};  // it grew while being read
  }
  return contents;
}
