// DocumentMark on Windows: the UTF-8 byte-order mark, without which Notepad of older systems and
// the spreadsheets read a text file in the ANSI code page (and "Řada" as "Å˜ada").
#include "rtl/TextFile.h"

std::string_view DocumentMark() { return "\xEF\xBB\xBF"; }
