// Clipbrd: the clipboard. Its text lives in sysrt, so the host and the plug-in share one.
#pragma once

#include "rtl/String.h"

class TClipboard {
 public:
  String AsText() const;
  void SetAsText(const String& text);
  bool HasText() const { return !AsText().empty(); }
  void Clear() { SetAsText(String()); }
};

TClipboard& Clipboard();
