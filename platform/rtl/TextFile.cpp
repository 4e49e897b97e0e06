// TextFile: encoding through sysrt; the bytes are written whole (rtl/FileSystem).
#include "rtl/TextFile.h"

#include "rtl/Convert.h"
#include "sysrt/sysrt.h"

// A negative byte count from the sizing call is taken to mean the system does not know the code
// page.
std::string EncodeText(StringView text, uint32_t codePage) {
  const auto length = static_cast<int32_t>(text.size());
  // The first call passes no buffer and a size of 0, and is used only for the number of bytes the
  // text needs.
  const int32_t size = SysWideCharToMultiByte(codePage, text.data(), length, nullptr, 0, nullptr);
  if (size < 0) throw EConvertError(u"No mapping for the code page " + IntToStr(codePage));
  std::string bytes(static_cast<size_t>(size), '\0');
  // The second call fills the buffer sized by the first call.
  SysWideCharToMultiByte(codePage, text.data(), length, bytes.data(), size, nullptr);
  return bytes;
}

void WriteTextFile(StringView path, StringView text, uint32_t codePage) {
  WriteFileWhole(path, EncodeText(text, codePage));
}

std::string EncodeDocument(StringView text) { return std::string(DocumentMark()) + EncodeText(text, CP_UTF8); }

void WriteDocumentFile(StringView path, StringView text) { WriteFileWhole(path, EncodeDocument(text)); }
