// Clipbrd: text through the process's clipboard in sysrt.
#include "vcl/Clipbrd.h"

#include "sysrt/sysrt.h"

// A null BSTR gives an empty string; otherwise the text is copied by its length before the BSTR is
// freed.
String TClipboard::AsText() const {
  BSTR text = SysGetClipboardText();
  String result = text ? String(text, SysStringLen(text)) : String();
  SysFreeString(text);
  return result;
}

void TClipboard::SetAsText(const String& text) { SysSetClipboardText(text.c_str()); }

// One instance for the process, created on first use.
TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}
