// SqlSkript: the batches a session executed, written as a script for SQL Server's script tools
// (sqlcmd, and SSMS in SQLCMD mode): each batch as lines of UTF-8 ended by LF, then a line "GO".
// A script file begins with the UTF-8 byte-order mark (kSqlSkriptBom).
//
// A script tool reads the file line by line before the server sees anything. A line whose first
// word is GO ends a batch (any case, blanks around, an optional count); a line starting with ':'
// (":r", ":setvar", ...), with "!!" or with the words ED, RESET, EXIT or QUIT is a command of the
// tool; and "$(name)" anywhere, strings included, is replaced by a scripting variable. A batch
// holding any of these would not reach the server as the plug-in executed it: split, cut short,
// or with other text. Nor can UTF-8 carry half of a surrogate pair. Such a batch is not written
// at all: the script is refused with an error naming the batch, the line and the reason, and a
// script is either complete and faithful or absent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/String.h"

// The bytes a script file begins with: the UTF-8 byte-order mark. Without it sqlcmd reads a file
// in the console's code page and Management Studio in the system's ANSI code page, and the Czech
// texts of the N'' literals would reach the server mangled; with it both read the file as UTF-8
// without being told (no sqlcmd -f 65001).
inline constexpr std::string_view kSqlSkriptBom = "\xEF\xBB\xBF";

// A batch that a script cannot carry as it stands.
class ESqlSkript : public Exception {
 public:
  using Exception::Exception;
};

// Throws ESqlSkript for the first batch that a script cannot carry as it stands, naming it by its
// number (from 1) and first line, with the line that stands in the way and why.
void CheckSqlSkript(const std::vector<String>& batches);

// One batch as the script holds it: its lines (CR, LF and CR LF each end one) in UTF-8, each
// ended by LF, then the line "GO". Throws ESqlSkript when the batch cannot be carried as it
// stands (see above).
std::string SqlSkriptBatch(StringView batch);
