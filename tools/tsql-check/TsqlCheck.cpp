// TsqlCheck: speaks the protocol of the checker (tools/tsql-check, on dotnet) in server mode: a
// request is a line with the batch's length in bytes followed by the batch in UTF-8; an answer is
// a line with the number of errors N and N lines "LINE<TAB>COLUMN<TAB>message". How the checker
// is started and reached is the platform's (TsqlTransport.h).
#include "tools/tsql-check/TsqlCheck.h"

#include <charconv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/tsql-check/TsqlTransport.h"

namespace {

// The request for one batch: its length in bytes, a line feed and the batch in UTF-8.
std::string Request(StringView batch) {
  const std::string text = ToUtf8(batch);
  return std::to_string(text.size()) + '\n' + text;
}

int ParseNumber(std::string_view text, std::string_view line) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw TsqlCheckUnavailable("tsql-check: unexpected answer line: " + std::string(line));
  }
  return value;
}

// "LINE<TAB>COLUMN<TAB>message" -> TsqlError.
TsqlError ParseError(std::string_view line) {
  const auto firstTab = line.find('\t');
  const auto secondTab = firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
  if (secondTab == std::string_view::npos) {
    throw TsqlCheckUnavailable("tsql-check: unexpected answer line: " + std::string(line));
  }
  return TsqlError{ParseNumber(line.substr(0, firstTab), line),
                   ParseNumber(line.substr(firstTab + 1, secondTab - firstTab - 1), line),
                   FromUtf8(line.substr(secondTab + 1))};
}

}  // namespace

// The running checker behind its transport.
class TsqlChecker::Server {
 public:
  explicit Server(std::unique_ptr<TsqlTransport> transport) : transport_(std::move(transport)) { AwaitGreeting(); }

  std::vector<TsqlError> Check(StringView batch) {
    if (!transport_->Send(Request(batch)))
      throw TsqlCheckUnavailable("tsql-check: the checker has ended; the check cannot continue");
    const auto countLine = ReadLine();
    const int count = ParseNumber(countLine, countLine);
    std::vector<TsqlError> errors;
    errors.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) errors.push_back(ParseError(ReadLine()));
    return errors;
  }

 private:
  void AwaitGreeting() {
    std::string greeting;
    try {
      greeting = ReadLine();
    } catch (const TsqlCheckUnavailable&) {
    }
    if (greeting != "ready") {
      throw TsqlCheckUnavailable("tsql-check: the checker did not start (see its message above)");
    }
  }

  // The next answer line without its line break.
  std::string ReadLine() {
    for (;;) {
      if (const auto end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      char chunk[4096];
      const std::size_t n = transport_->Receive(chunk, sizeof chunk);
      if (n == 0) throw TsqlCheckUnavailable("tsql-check: the checker has ended; the check cannot continue");
      buffer_.append(chunk, n);
    }
  }

  std::unique_ptr<TsqlTransport> transport_;
  std::string buffer_;
};

TsqlChecker& TsqlChecker::Instance() {
  static TsqlChecker checker(TSQLCHECK_DOTNET, TSQLCHECK_PROGRAM);
  return checker;
}

TsqlChecker::TsqlChecker(const std::string& dotnet, const std::string& program)
    : server_(std::make_unique<Server>(StartTsqlChecker(dotnet, program))) {}

TsqlChecker::~TsqlChecker() = default;

std::vector<TsqlError> TsqlChecker::Check(StringView batch) { return server_->Check(batch); }
