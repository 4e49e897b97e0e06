// FileSystem: what is the same on both platforms (see the header); the platforms' own parts are in
// posix/FileSystemPosix.cpp and win32/FileSystemWin32.cpp.
#include "rtl/FileSystem.h"

#include <algorithm>
#include <array>

#include "rtl/Format.h"

void WriteFileWhole(StringView name, std::string_view bytes) {
  const auto failure = [&](const std::string& why) {
    return EInOutError(Format(u"The file %s cannot be written: %s", {String(name), FromUtf8(why)}));
  };
  std::string error;
  std::optional<ReplacementFile> file = ReplacementFile::Create(ToPath(name), error);
  if (!file) throw failure(error);
  file->Write(bytes);
  if (!file->Commit(error)) throw failure(error);
}

bool IsWindowsDeviceName(StringView name) {
  // The device is the part before the first dot or colon, without the blanks after it.
  StringView base = name.substr(0, std::min(name.find_first_of(u".:"), name.size()));
  while (!base.empty() && base.back() == u' ') base.remove_suffix(1);
  constexpr std::array<StringView, 6> kDevices = {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"};
  for (const StringView device : kDevices)
    if (SameText(base, device)) return true;
  if (base.size() != 4 || !(SameText(base.substr(0, 3), u"COM") || SameText(base.substr(0, 3), u"LPT"))) return false;
  const char16_t digit = base[3];
  return (digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
}
