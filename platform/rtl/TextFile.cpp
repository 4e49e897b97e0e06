// TextFile: encoding through sysrt and writing the bytes.
#include "rtl/TextFile.h"

#include <fstream>

#include "rtl/Convert.h"
#include "sysrt/sysrt.h"

std::string EncodeText(StringView text, uint32_t codePage) {
  const auto length = static_cast<int32_t>(text.size());
  const int32_t size = SysWideCharToMultiByte(codePage, text.data(), length, nullptr, 0, nullptr);
  if (size < 0) throw EConvertError(u"No mapping for the code page " + IntToStr(codePage));
  std::string bytes(static_cast<size_t>(size), '\0');
  SysWideCharToMultiByte(codePage, text.data(), length, bytes.data(), size, nullptr);
  return bytes;
}

void WriteTextFile(StringView path, StringView text, uint32_t codePage) {
  const std::string bytes = EncodeText(text, codePage);
  std::ofstream file(ToUtf8(path), std::ios::binary | std::ios::trunc);
  if (!file) throw EInOutError(u"Cannot create file \"" + String(path) + u"\"");
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw EInOutError(u"Cannot write file \"" + String(path) + u"\"");
}
