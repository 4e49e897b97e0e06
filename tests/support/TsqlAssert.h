// TsqlAssert: GoogleTest assertions that the batches a test collects are valid T-SQL for SQL
// Server 2008, checked by the shared TsqlChecker (tools/tsql-check, SQL Server's own parser). A
// failure shows the batch with line numbers, a caret under each error and the parser's message.
//
//   EXPECT_TRUE(IsValidTsql(session.LastSql()));
//   ExpectAllValidTsql(session.ExecutedSql());
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "rtl/String.h"
#include "tools/tsql-check/TsqlCheck.h"

namespace tsql_assert_detail {

// The batch's lines; CR, LF and CR LF each end one, as the checker counts them.
inline std::vector<std::string> Lines(const String& batch) {
  std::vector<std::string> lines;
  String line;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const char16_t c = batch[i];
    if (c == u'\r' || c == u'\n') {
      lines.push_back(ToUtf8(line));
      line.clear();
      if (c == u'\r' && i + 1 < batch.size() && batch[i + 1] == u'\n') ++i;
    } else {
      line += c;
    }
  }
  lines.push_back(ToUtf8(line));
  return lines;
}

// The batch with numbered lines, each error under the line it belongs to with a caret under
// its column (columns count UTF-16 units; the caret is exact for the plug-in's ASCII SQL).
inline std::string Annotate(const String& batch, const std::vector<TsqlError>& errors) {
  std::ostringstream out;
  const auto lines = Lines(batch);
  for (std::size_t n = 1; n <= lines.size(); ++n) {
    out.width(4);
    out << n << " | " << lines[n - 1] << '\n';
    for (const auto& error : errors) {
      if (static_cast<std::size_t>(error.line) != n) continue;
      out << "     | " << std::string(static_cast<std::size_t>(error.column > 0 ? error.column - 1 : 0), ' ')
          << "^ line " << error.line << ", column " << error.column << ": " << ToUtf8(error.message) << '\n';
    }
  }
  for (const auto& error : errors) {
    if (error.line < 1 || static_cast<std::size_t>(error.line) > lines.size()) {
      out << "line " << error.line << ", column " << error.column << ": " << ToUtf8(error.message) << '\n';
    }
  }
  return out.str();
}

}  // namespace tsql_assert_detail

// Success when the parser accepts the batch; otherwise the annotated batch.
inline ::testing::AssertionResult IsValidTsql(const String& batch) {
  const auto errors = TsqlChecker::Instance().Check(batch);
  if (errors.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the batch is not valid T-SQL:\n"
                                       << tsql_assert_detail::Annotate(batch, errors);
}

// Expects every batch to be valid T-SQL; a failure names the batch by its position (from 1).
inline void ExpectAllValidTsql(const std::vector<String>& batches) {
  for (std::size_t i = 0; i < batches.size(); ++i) {
    EXPECT_TRUE(IsValidTsql(batches[i])) << "batch " << i + 1 << " of " << batches.size();
  }
}
