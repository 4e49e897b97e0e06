// TsqlCheck: the test suite's client of the T-SQL check (tools/tsql-check, a .NET program that
// parses with SQL Server's own parser at the SQL Server 2008 level).
//
// A TsqlChecker owns one checker process in server mode and sends it batches one at a time; the
// process starts once, so a test program can check hundreds of batches quickly. The check is
// purely syntactic: nothing is executed. A batch is what one call sends to the server, so a GO
// line in it is an error.
//
// Errors carry the line and column (both from 1; columns in UTF-16 code units, as String
// counts) of the place the parser stopped at, and the parser's message. CR, LF and CR LF all end
// a line.
//
// Not thread-safe; the test programs run on one thread.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "rtl/String.h"

// One syntax error of a batch.
struct TsqlError {
  int line = 0;
  int column = 0;
  String message;

  bool operator==(const TsqlError&) const = default;
};

// The check cannot run: the .NET runtime or the checker program is missing, or the checker ended
// unexpectedly. The message says what to do.
class TsqlCheckUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TsqlChecker {
 public:
  // The checker shared by a whole test program, started on first use with the dotnet program
  // and the checker the build published. Throws TsqlCheckUnavailable when it cannot start.
  static TsqlChecker& Instance();

  // Starts `dotnet program --serve` and waits until the checker is ready. Throws
  // TsqlCheckUnavailable when dotnet or the program is missing or the checker fails to start.
  TsqlChecker(const std::string& dotnet, const std::string& program);
  // Ends the checker's input and waits for it to exit.
  ~TsqlChecker();
  TsqlChecker(const TsqlChecker&) = delete;
  TsqlChecker& operator=(const TsqlChecker&) = delete;

  // The syntax errors of one batch, in the order of the text; empty when the batch parses.
  // Throws TsqlCheckUnavailable when the checker has ended.
  std::vector<TsqlError> Check(StringView batch);

 private:
  class Server;
  std::unique_ptr<Server> server_;
};
