// TsqlCheck: the test suite's client of the T-SQL grammar check (tsql-check.js on Node.js).
//
// A TsqlChecker owns one node process running the check in server mode and sends it batches
// one at a time; node starts once, so a test program can check hundreds of batches quickly.
// The check is purely syntactic: nothing is executed. A batch never contains GO.
//
// Errors carry the line and column (both from 1; columns in UTF-16 code units, as String
// counts) of the place the grammar stopped at. CR, LF and CR LF all end a line.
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

// The check cannot run: node or the grammar packages are missing, or node ended unexpectedly.
// The message says what to do (usually: run scripts/setup-deps.sh).
class TsqlCheckUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TsqlChecker {
 public:
  // The checker shared by a whole test program, started on first use with the node program
  // and the script found at build time. Throws TsqlCheckUnavailable when it cannot start.
  static TsqlChecker& Instance();

  // Starts `node script --serve` and waits until the grammar is loaded. Throws
  // TsqlCheckUnavailable when node or the script's packages are missing or node fails to start.
  TsqlChecker(const std::string& node, const std::string& script);
  // Ends node's input and waits for node to exit.
  ~TsqlChecker();
  TsqlChecker(const TsqlChecker&) = delete;
  TsqlChecker& operator=(const TsqlChecker&) = delete;

  // The syntax errors of one batch, in the order of the text; empty when the batch parses.
  // Throws TsqlCheckUnavailable when node has ended.
  std::vector<TsqlError> Check(StringView batch);

 private:
  class Server;
  std::unique_ptr<Server> server_;
};
