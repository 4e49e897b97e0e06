// QueryPattern: a regular expression that picks the queries and statements a script answers.
//
// The syntax is RE2's (Perl-like, without backreferences and lookaround), searched anywhere in
// the UTF-8 form of the SQL text unless anchored with ^ and $. Matching takes time in proportion
// to the text's length whatever the pattern, and uses no recursion, so no pattern and no text
// can hang or crash the host; a pattern that does not compile is reported when it is made.
// Copies share the compiled expression, which is immutable and safe to share.
//
// Memory is bounded as well as time: a pattern is at most kPatternTextLimit bytes of text, and
// compiled it takes at most kPatternMemory bytes together with what its matching keeps (a larger
// one does not compile; matching that would need more goes on a slower way, still linear). A
// fixture file holds at most kFixturePatternLimit patterns, so one file's patterns take at most
// kFixturePatternMemory bytes. Every implementation of this interface keeps these limits and
// words its errors alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rtl/String.h"

namespace re2 {
class RE2;
}

inline constexpr size_t kPatternTextLimit = 4096;
inline constexpr size_t kPatternMemory = size_t{1} << 20;
inline constexpr size_t kFixturePatternLimit = 64;
inline constexpr uint64_t kFixturePatternMemory = uint64_t{kFixturePatternLimit} * kPatternMemory;

class QueryPattern {
 public:
  // The compiled pattern, or nothing with the reason in `error` (worded to follow "the pattern
  // does not compile: ").
  static std::optional<QueryPattern> Compile(std::string_view pattern, std::string& error);

  bool Matches(StringView sql) const;
  const std::string& Text() const { return text_; }

 private:
  QueryPattern(std::string text, std::shared_ptr<const re2::RE2> expression);

  std::string text_;
  std::shared_ptr<const re2::RE2> expression_;
};
