// DocumentMark on Linux: UTF-8 is what the desktop's tools read by default; no mark.
#include "rtl/TextFile.h"

std::string_view DocumentMark() { return {}; }
