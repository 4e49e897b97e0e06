// PictureFolder on Windows: the folder is held open (no one may delete or rename it meanwhile),
// and files are created in it with CREATE_NEW, which fails for any name that exists already, a
// link or junction included, so nothing is written through one. The folder itself may be no
// link or junction (a reparse point). A file is removed through a handle to what its name opens,
// and only when the system's own path of that handle is the name in this folder: a link that
// the system shows as a plain file (as Wine shows a Unix one) opens its target elsewhere, which is
// left alone.
#include <windows.h>

#include <algorithm>

#include "host/PictureFolder.h"
#include "rtl/FileSystem.h"
#include "rtl/win32/FileHandle.h"
#include "rtl/win32/SystemError.h"
#include "rtl/win32/WideText.h"

namespace {

// What stands at `path` (not followed), for a message; empty when nothing does.
std::string WhatIsThere(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return "a symbolic link";
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "a folder";
  if (attributes & FILE_ATTRIBUTE_DEVICE) return "something that is no regular file";
  return "a file";
}

// The system's full path of what an open handle stands for (links followed); empty when it has none.
std::wstring FinalPath(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) return {};
    if (length < path.size()) return path.substr(0, length);
    path.resize(length + 1);
  }
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}


}  // namespace

struct PictureFolder::Opened {
  FileHandle handle;
};

PictureFolder::PictureFolder(std::unique_ptr<Opened> folder, std::filesystem::path path)
    : folder_(std::move(folder)), path_(std::move(path)) {}
PictureFolder::PictureFolder(PictureFolder&& other) noexcept = default;
PictureFolder& PictureFolder::operator=(PictureFolder&& other) noexcept = default;
PictureFolder::~PictureFolder() = default;

std::optional<PictureFolder> PictureFolder::Open(const std::filesystem::path& folder, std::string& error) {
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    error = "it is a symbolic link";
    return std::nullopt;
  }
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = "a file of that name is in the way";
    return std::nullopt;
  }
  auto opened = std::make_unique<Opened>();
  // Shared for reading and writing, not for deleting: the folder stays where it is while open.
  opened->handle = FileHandle(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                          nullptr));
  if (!opened->handle.valid()) {
    error = made ? made.message() : SystemErrorText(GetLastError());
    return std::nullopt;
  }
  return PictureFolder(std::move(opened), folder);
}

bool PictureFolder::WriteNew(const std::string& name, std::string_view bytes, std::string& error) const {
  const std::wstring path = (path_ / WideText(name)).wstring();
  HANDLE const file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD why = GetLastError();
    const std::string there = why == ERROR_FILE_EXISTS || why == ERROR_ALREADY_EXISTS ? WhatIsThere(path) : "";
    error = there.empty() ? SystemErrorText(why) : "it exists already (" + there + ")";
    return false;
  }
  DWORD why = 0;
  while (!bytes.empty() && why == 0) {
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30)), &written,
                   nullptr))
      why = GetLastError();
    bytes.remove_prefix(written);
  }
  if (!CloseHandle(file) && why == 0) why = GetLastError();
  if (why == 0) return true;
  error = SystemErrorText(why);
  DeleteFileW(path.c_str());
  return false;
}

bool PictureFolder::RemoveFile(const std::string& name, std::string& error) const {
  const std::wstring path = (path_ / WideText(name)).wstring();
  const FileHandle file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) {
    const DWORD why = GetLastError();
    if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND) return true;
    error = SystemErrorText(why);
    return false;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file.get(), &information)) {
    error = SystemErrorText(GetLastError());
    return false;
  }
  constexpr DWORD kNoPlainFile = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
  if (information.dwFileAttributes & kNoPlainFile) {
    error = "it is " + WhatIsThere(path);
    return false;
  }
  const std::wstring folder = FinalPath(folder_->handle.get());
  if (folder.empty() || !SamePath(FinalPath(file.get()), folder + L"\\" + WideText(name))) {
    error = "it is a link to a file elsewhere";
    return false;
  }
  FILE_DISPOSITION_INFO remove{TRUE};
  if (!SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof remove)) {
    error = SystemErrorText(GetLastError());
    return false;
  }
  return true;
}

bool PictureFolder::ListNames(std::vector<std::string>& names, std::string& error) const {
  WIN32_FIND_DATAW entry{};
  HANDLE const listing = FindFirstFileW((path_ / L"*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    error = SystemErrorText(GetLastError());
    return false;
  }
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(PathText(std::filesystem::path(name)));
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
  return true;
}
