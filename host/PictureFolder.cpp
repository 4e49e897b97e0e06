// PictureFolder: what is the same on both platforms; the folder's handling is the platform's
// (posix/PictureFolderPosix.cpp, win32/PictureFolderWin32.cpp).
#include "host/PictureFolder.h"

#include "rtl/FileSystem.h"

// Stops at the first name that cannot be removed, so files after it in the listing stay in place;
// the bare reason from RemoveFile is prefixed with the file's full path in the folder. The name
// `extra` is removed whether or not it looks like a picture.
bool PictureFolder::ClearEarlierPictures(const std::string& extra, std::string& error) const {
  std::vector<std::string> names;
  if (!ListNames(names, error)) return false;
  for (const std::string& name : names) {
    if (name != extra && !IsPictureName(name)) continue;
    if (!RemoveFile(name, error)) {
      error = PathText(path_ / PathFromText(name)) + ": " + error;
      return false;
    }
  }
  return true;
}

bool IsPictureName(std::string_view name) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto isWord = [&](char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  size_t i = 0;
  while (i < name.size() && isDigit(name[i])) ++i;
  // At least three digits, then "-": "001-TfrmAbout.html" passes this step, while "12-A.png" (two
  // digits) and "0012" (nothing after the digits) fail here.
  if (i < 3 || i >= name.size() || name[i] != '-') return false;
  const size_t stem = ++i;
  while (i < name.size() && isWord(name[i])) ++i;
  // An empty stem fails: "001-.png". The stem stops at the first '.', and everything after it must
  // be the extension exactly, so "001-A.html.bak" fails.
  if (i == stem) return false;
  const std::string_view extension = name.substr(i);
  return extension == ".html" || extension == ".png";
}
