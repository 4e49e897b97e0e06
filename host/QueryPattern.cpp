// QueryPattern: RE2, compiled once within its memory budget, quiet about errors (the caller
// reports them with context).
#include "host/QueryPattern.h"

#include <re2/re2.h>

QueryPattern::QueryPattern(std::string text, std::shared_ptr<const re2::RE2> expression)
    : text_(std::move(text)), expression_(std::move(expression)) {}

std::optional<QueryPattern> QueryPattern::Compile(std::string_view pattern, std::string& error) {
  if (pattern.size() > kPatternTextLimit) {
    error = "it is longer than " + std::to_string(kPatternTextLimit) + " bytes";
    return std::nullopt;
  }
  // RE2's budget covers its compiled programs and the caches its matching builds.
  re2::RE2::Options options;
  options.set_log_errors(false);
  options.set_max_mem(static_cast<int64_t>(kPatternMemory));
  auto expression = std::make_shared<const re2::RE2>(re2::StringPiece(pattern.data(), pattern.size()), options);
  if (!expression->ok()) {
    error = expression->error_code() == re2::RE2::ErrorPatternTooLarge
                ? "it takes more than " + std::to_string(kPatternMemory >> 20) + " MiB compiled"
                : expression->error();
    return std::nullopt;
  }
  return QueryPattern(std::string(pattern), std::move(expression));
}

bool QueryPattern::Matches(StringView sql) const {
  const std::string text = ToUtf8(sql);
  return re2::RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), *expression_);
}
