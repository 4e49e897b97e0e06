// Fixture: parses and checks the whole file into a list of steps first, then applies them, so
// that a broken file changes nothing and a file that reads without error applies without one.
#include "host/Fixture.h"


#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/HostText.h"
#include "host/QueryPattern.h"
#include "host/ScriptedSession.h"
#include "rtl/FileSystem.h"

namespace {

using Step = std::function<void(ScriptedSession&)>;
using StepList = std::vector<FixtureStep>;

// The mark is removed only at the very start of the text. One found later as part of a directive
// gets its own error message in Block.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Spaces, tabs and \r are trimmed, so lines ending in \r\n read like lines ending in \n. A line of
// blanks only gives an empty view.
std::string_view TrimView(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The first word of `text` and the trimmed rest.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text) {
  // The split is at the first space or tab: "query exact SELECT 1" gives "query" and "exact SELECT
  // 1". A single word gives an empty rest.
  text = TrimView(text);
  const auto space = text.find_first_of(" \t");
  if (space == std::string_view::npos) return {text, {}};
  return {text.substr(0, space), TrimView(text.substr(space))};
}

// \r, \n, \t, \s (a blank that trimming keeps) and \\; any other backslash stands for itself.
String Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end is kept. "\q" stays as the two characters. Values are trimmed
    // before unescaping, so a \s at either end survives as a blank.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    switch (text[++i]) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 's': out += ' '; break;
      case '\\': out += '\\'; break;
      default: out += '\\', out += text[i]; break;
    }
  }
  return FromUtf8(out);
}

// Decimal numbers as the fixture writes them: digits with an optional sign, full stop and
// exponent; never the words inf or nan.
bool LooksDecimal(std::string_view token) {
  // This is only a filter on characters: "1.5e3" and "-2" pass, but so do "1-2" and "+1".
  // from_chars later stops early on those, or refuses the leading "+", so they end as "not a
  // value".
  return !token.empty() && token.find_first_not_of("0123456789.eE+-") == std::string_view::npos &&
         token.find_first_of("0123456789") != std::string_view::npos;
}

// An optional minus followed by digits passes, and so does anything starting 0x or 0X after that
// minus, whose validity is left to ParseHostInteger. "+5" does not pass and is then tried as a
// decimal.
bool LooksInteger(std::string_view token) {
  if (!token.empty() && token.front() == '-') token.remove_prefix(1);
  if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) return true;
  return !token.empty() && token.find_first_not_of("0123456789") == std::string_view::npos;
}

// One answer of a script: columns and rows, or a failure.
struct AnswerStep {
  bool fails = false;
  String error;
  QueryResult result;
  // This records that the columns line was read. An answer with no lines at all, no fails, columns
  // or rows, is accepted and returns an empty result.
  bool hasColumns = false;
};

class Parser {
 public:
  // The text is split into views at each \n without copying, so `text` and `origin` must outlive
  // the parser. A trailing newline adds no empty last line, and a \r stays at the line's end until
  // it is trimmed.
  Parser(std::string_view text, std::string_view origin) : origin_(origin) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    while (!text.empty()) {
      const size_t end = text.find('\n');
      lines_.push_back(text.substr(0, end));
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
  }

  FixtureBlock Parse() {
    // line_ is the zero-based index into lines_, and Fail reports it plus one.
    line_ = 0;
    FixtureBlock file;
    Block(file, false);
    return file;
  }

 private:
  // The message names the place and shows whatever the file said with its control characters
  // escaped.
  [[noreturn]] void Fail(const std::string& what) const {
    // line_ is whichever line is being read, so Script and When set it back to the opening line
    // before failing on a block that was never closed.
    throw EFixtureError(FromUtf8(Printable(std::string_view(origin_)) + ":" + std::to_string(line_ + 1) + ": " +
                                 Printable(std::string_view(what))));
  }

  Variant Value(std::string_view token) const {
    token = TrimView(token);
    // Quotes decide first: '12' is text, 12 is an integer, and NULL or null is a null. Any other
    // bare word fails with the hint to quote it.
    if (token.size() >= 2 && token.front() == '\'' && token.back() == '\'') return Variant(Unescape(Quoted(token)));
    if (token == "NULL" || token == "null") return Variant::Null();
    if (LooksInteger(token)) {
      const ParsedInteger integer = ParseHostInteger<int64_t>(token);
      if (!integer.value) {
        if (integer.problem == IntegerProblem::OutOfRange) Fail("the number " + std::string(token) + " is out of range");
        Fail("not a value: '" + std::string(token) + "' (text goes in single quotes)");
      }
      // The narrowest type that holds the value is used: 5 becomes int32, while 3000000000, above
      // 2147483647, becomes int64.
      if (*integer.value >= INT32_MIN && *integer.value <= INT32_MAX) return Variant(static_cast<int32_t>(*integer.value));
      return Variant(*integer.value);
    }
    if (LooksDecimal(token)) {
      double number = 0;
      const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
      if (error == std::errc::result_out_of_range) Fail("the number " + std::string(token) + " is out of range");
      // Only a range error gets its own message. A decimal that parses only in part, is not finite
      // or does not parse falls through to the generic "not a value".
      if (error == std::errc() && end == token.data() + token.size() && std::isfinite(number)) return Variant(number);
    }
    Fail("not a value: '" + std::string(token) + "' (text goes in single quotes)");
  }

  // The text between the quotes, with '' as one quote; a lone quote inside is a mistake.
  std::string Quoted(std::string_view token) const {
    std::string text;
    // The token holds its outer quotes: 'it''s' gives it's, and 'a'b' fails because the inner
    // quote is not doubled. The test i + 2 >= size keeps the closing quote from counting as the
    // second half of a pair, so ''' fails.
    for (size_t i = 1; i + 1 < token.size(); ++i) {
      text += token[i];
      if (token[i] != '\'') continue;
      if (i + 2 >= token.size() || token[i + 1] != '\'') Fail("a quote inside a text is written ''");
      ++i;
    }
    return text;
  }

  // Column names separated by "|"; an empty name may be written ''.
  static std::vector<String> Names(std::string_view text) {
    // There is always at least one name. "a | '' | b" gives three names with an empty middle one,
    // and "a|" gives "a" and an empty name.
    std::vector<String> names;
    while (true) {
      const auto bar = text.find('|');
      std::string_view name = TrimView(text.substr(0, bar));
      if (name == "''") name = {};
      names.push_back(FromUtf8(name));
      if (bar == std::string_view::npos) return names;
      text = text.substr(bar + 1);
    }
  }

  // Cells separated by "|"; a "|" inside quotes belongs to the text.
  std::vector<Variant> Cells(std::string_view text) const {
    std::vector<Variant> cells;
    size_t start = 0;
    bool quoted = false;
    // Each quote flips the quoted state, so a doubled quote flips twice and the text stays inside:
    // "'a|b' | 2" gives two cells. An empty text or a trailing bar gives an empty cell, which
    // Value refuses.
    for (size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] == '\'') quoted = !quoted;
      if (i == text.size() || (text[i] == '|' && !quoted)) {
        // At a bar this cannot hold, because a bar inside quotes is skipped. It fires only at the
        // end of the text.
        if (quoted) Fail("unclosed quote");
        cells.push_back(Value(text.substr(start, i - start)));
        start = i + 1;
      }
    }
    return cells;
  }

  void Setting(std::string_view setting) {
    // Checked now against a scratch session, applied later to the real one.
    ScriptedSession scratch;
    try {
      // The setting is checked by applying it to the scratch session. Its EFixtureError is passed
      // through Fail so the message gains the file name and line number.
      ApplySetting(setting, scratch);
    } catch (const EFixtureError& error) {
      Fail(ToUtf8(error.Message()));
    }
    // The browse context belongs to one session; everything else describes the host.
    const bool shared = !TrimView(setting).starts_with("browse.");
    // The setting is copied into an owned string because the step outlives the views into the
    // file's text.
    Add([text = std::string(setting)](ScriptedSession& s) { ApplySetting(text, s); }, shared);
  }

  void Strict(std::string_view what) {
    // Both strict forms are shared steps, so they also apply when only shared steps are wanted.
    if (what == "queries")
      Add([](ScriptedSession& s) { s.StrictQueries(); }, true);
    else if (what == "statements")
      Add([](ScriptedSession& s) { s.StrictStatements(); }, true);
    else
      Fail("strict takes 'queries' or 'statements'");
  }

  // One line inside a script, added to the answer it belongs to.
  void AnswerLine(std::string_view word, std::string_view value, AnswerStep& answer) const {
    // An answer is either one fails line, or at most one columns line followed by rows that each
    // have as many cells as there are columns. A row before any columns line must have zero cells,
    // which Cells never produces, so it fails.
    constexpr const char* kEither = "an answer either fails or has columns and rows";
    if (word == "columns") {
      if (answer.fails) Fail(kEither);
      if (!answer.result.rows.empty()) Fail("columns come before the rows of an answer");
      if (answer.hasColumns) Fail("an answer has one columns line");
      answer.result.columns = Names(value);
      answer.hasColumns = true;
    } else if (word == "row") {
      if (answer.fails) Fail(kEither);
      std::vector<Variant> row = Cells(value);
      if (row.size() != answer.result.columns.size())
        Fail("the row has " + std::to_string(row.size()) + " values for " +
             std::to_string(answer.result.columns.size()) + " columns");
      answer.result.rows.push_back(std::move(row));
    } else if (word == "fails") {
      if (answer.hasColumns || !answer.result.rows.empty()) Fail(kEither);
      if (answer.fails) Fail("an answer fails once");
      answer.fails = true;
      answer.error = Unescape(value);
    } else {
      Fail("unknown line in a script: '" + std::string(word) + "'");
    }
  }

  void Script(std::string_view rest) {
    // The SQL text is kept raw for compiling a pattern, but unescaped for exact and containing
    // matches.
    const auto [kind, sqlText] = SplitWord(rest);
    if (kind != "exact" && kind != "containing" && kind != "matching") Fail("expected exact, containing or matching");
    if (sqlText.empty()) Fail("the SQL text is missing");
    std::optional<QueryPattern> pattern;
    if (kind == "matching") {
      // Patterns are counted over the whole file, inside when blocks too, before compiling.
      if (++patterns_ > kFixturePatternLimit)
        Fail("a fixture holds at most " + std::to_string(kFixturePatternLimit) + " patterns");
      std::string error;
      pattern = QueryPattern::Compile(sqlText, error);
      if (!pattern) Fail("the pattern does not compile: " + error);
    }
    const bool containing = kind == "containing";
    const String sql = Unescape(sqlText);
    // There is one answer to start with, and each then line opens another. "columns…, row…, then,
    // fails…" therefore gives two answers, the second of which fails.
    std::vector<AnswerStep> answers(1);
    const size_t opening = line_;
    bool closed = false;
    // The script's own lines are read here, and line_ is left on the end line, which Block's loop
    // then steps past. Blank and # lines inside the script are skipped.
    while (!closed && ++line_ < lines_.size()) {
      const auto [word, value] = SplitWord(lines_[line_]);
      if (word.empty() || word[0] == '#') continue;
      if (word == "then")
        answers.emplace_back();
      else if (word == "end")
        closed = true;
      else
        AnswerLine(word, value, answers.back());
    }
    if (!closed) {
      line_ = opening;
      Fail("the script is not closed with 'end'");
    }
    // The step holds its own copies of the pattern, SQL and answers. It registers the answers in
    // file order.
    Add([pattern, containing, sql, answers](ScriptedSession& s) {
      ScriptedSession::Answer& answer = pattern      ? s.OnQueryMatching(*pattern)
                                        : containing ? s.OnQueryContaining(sql)
                                                     : s.OnQuery(sql);
      for (const AnswerStep& step : answers) {
        if (step.fails)
          answer.Fails(step.error);
        else
          answer.Returns(step.result);
      }
    }, true);
  }

  void Answer(std::string_view rest) {
    const auto [kind, value] = SplitWord(rest);
    if (kind == "yesno" && (value == "yes" || value == "no")) {
      // Answers are not shared steps, so applying with sharedOnly skips them.
      Add([yes = value == "yes"](ScriptedSession& s) { s.QueueYesNo(yes); }, false);
    } else if (kind == "yesnocancel" && (value == "yes" || value == "no" || value == "cancel")) {
      // Each of the three words maps to its own fixed reply code.
      const int32_t answer = value == "yes" ? 6 : value == "no" ? 7 : 2;
      Add([answer](ScriptedSession& s) { s.QueueYesNoCancel(answer); }, false);
    } else if (kind == "import" && (value == "yes" || value == "no")) {
      Add([ok = value == "yes"](ScriptedSession& s) { s.QueueImport(ok); }, false);
    } else if (kind == "pick" && value == "cancel") {
      Add([](ScriptedSession& s) { s.QueuePickCancelled(); }, false);
    } else if (kind == "pick") {
      // A pick takes one or two cells. A missing second value is filled in by resize with a
      // value-initialized Variant.
      std::vector<Variant> values = Cells(value);
      if (values.size() > 2) Fail("a pick has one or two values");
      values.resize(2);
      Add([values](ScriptedSession& s) { s.QueuePick(values[0], values[1]); }, false);
    } else {
      Fail("unknown answer '" + std::string(rest) + "'");
    }
  }

  // The directives from the current line on into `block`, up to the end of the file or, inside a
  // "when" block, up to its "end" (the current line then).
  void Block(FixtureBlock& block, bool nested) {
    // block_ is saved and restored, so the steps of a nested when go into that block and later
    // steps go back to the outer one. A nested call returns with line_ on its end line. The top
    // level runs to the end of the file, where a lone end is an error.
    FixtureBlock* const outer = block_;
    block_ = &block;
    for (; line_ < lines_.size(); ++line_) {
      const std::string_view text = TrimView(lines_[line_]);
      if (text.empty() || text[0] == '#') continue;
      const auto [word, rest] = SplitWord(text);
      if (word == "set")
        Setting(rest);
      else if (word == "strict")
        Strict(rest);
      else if (word == "query" || word == "statement")
        Script(rest);
      else if (word == "answer")
        Answer(rest);
      else if (word == "when")
        When(rest);
      else if (word == "end" && nested && rest.empty()) {
        block_ = outer;
        return;
      } else if (word == "end")
        Fail("'end' closes nothing here");
      else if (word.starts_with(kByteOrderMark))
        Fail("unknown directive '" + std::string(word) + "' (a byte-order mark belongs only at the start of the file)");
      else
        Fail("unknown directive '" + std::string(word) + "'");
    }
    block_ = outer;
  }

  // when openbrowse|editrecord BROWSE run COMMAND ... end
  void When(std::string_view rest) {
    const auto [operation, afterOperation] = SplitWord(rest);
    const auto [browse, afterBrowse] = SplitWord(afterOperation);
    const auto [run, command] = SplitWord(afterBrowse);
    NestedCommand nested;
    if (operation == "openbrowse")
      nested.operation = "OpenBrowse";
    else if (operation == "editrecord")
      nested.operation = "EditRecord";
    else
      Fail("when takes openbrowse or editrecord, then BROWSE run COMMAND");
    const ParsedInteger b = ParseHostInteger<int32_t>(browse);
    const ParsedInteger c = ParseHostInteger<int32_t>(command);
    // COMMAND must be a single word, so "run 5 6" is refused rather than quietly dropping the 6.
    if (run != "run" || !b.value || !c.value || command.find_first_of(" \t") != std::string_view::npos)
      Fail("expected when " + std::string(operation) + " BROWSE run COMMAND (integers)");
    nested.browse = static_cast<int32_t>(*b.value);
    nested.command = static_cast<int32_t>(*c.value);
    // The depth is checked before the recursion, so depth_ never exceeds the limit.
    if (depth_ == kFixtureNestingLimit)
      Fail("when blocks nest at most " + std::to_string(kFixtureNestingLimit) + " deep");
    // Block starts on the line after when. It returns with line_ on the matching end, or at
    // lines_.size() when the file ran out, which shows that the end is missing.
    const size_t opening = line_++;
    ++depth_;
    Block(nested.block, true);
    --depth_;
    if (line_ >= lines_.size()) {
      line_ = opening;
      Fail("the when block is not closed with 'end'");
    }
    // The nested block is added after its body has been read, so nested blocks stay in file order
    // among themselves but apart from the steps.
    block_->nested.push_back(std::move(nested));
  }

  // Shared steps describe the host. The unshared ones are the browse settings and the answers of
  // one session.
  void Add(Step step, bool shared) { block_->steps.push_back({std::move(step), shared}); }

  std::string_view origin_;
  std::vector<std::string_view> lines_;
  size_t line_ = 0;
  FixtureBlock* block_ = nullptr;
  int depth_ = 0;        // of the "when" block being read
  size_t patterns_ = 0;  // "matching" scripts so far
};

[[noreturn]] void BadSetting(std::string_view setting, std::string_view why) {
  // The message carries no file or line; Parser::Setting adds them while checking.
  throw EFixtureError(FromUtf8("set " + Printable(setting) + ": " + Printable(why)));
}

// The setting's integer, which must fit a field of type T.
template <class T>
T IntegerSetting(std::string_view setting, std::string_view value) {
  // T is passed on to ParseHostInteger. An out-of-range result is reported as such, and any other
  // failure as "not an integer".
  const ParsedInteger integer = ParseHostInteger<T>(value);
  if (integer.value) return static_cast<T>(*integer.value);
  if (integer.problem == IntegerProblem::OutOfRange) BadSetting(setting, std::string(value) + " is out of range");
  BadSetting(setting, "not an integer");
}

}  // namespace

void ApplySetting(std::string_view setting, ScriptedSession& session) {
  // The split is at the first '=', so the value may itself contain '='. Keys match exactly, case
  // included. Integer keys parse the raw value, and text keys get it unescaped, with no quotes
  // removed.
  const auto equals = setting.find('=');
  if (equals == std::string_view::npos) BadSetting(setting, "expected KEY = VALUE");
  const std::string key(TrimView(setting.substr(0, equals)));
  const std::string_view value = TrimView(setting.substr(equals + 1));
  const String text = Unescape(value);
  const auto int64 = [&] { return IntegerSetting<int64_t>(setting, value); };
  const auto int32 = [&] { return IntegerSetting<int32_t>(setting, value); };
  ScriptedSession::Environment& env = session.environment;
  ScriptedSession::Browse& browse = session.browse;

  if (key == "hostVersion") env.hostVersion = int64();
  else if (key == "sqlServerVersion") env.sqlServerVersion = int32();
  else if (key == "fontName") env.fontName = text;
  else if (key == "fontHeight") env.fontHeight = int32();
  else if (key == "fontCharset") env.fontCharset = int32();
  else if (key == "warehouse") env.warehouse = text;
  else if (key == "periodId") env.periodId = int32();
  else if (key == "spid") env.spid = IntegerSetting<int16_t>(setting, value);
  else if (key == "applicationHandle") env.applicationHandle = int64();
  else if (key == "applicationIcon") env.applicationIcon = int64();
  else if (key == "userConfigDatabase") env.userConfigDatabase = text;
  else if (key == "controllerName") env.controllerName = text;
  else if (key.starts_with("hostText.")) {
    // The number after the nine characters of "hostText." selects the entry, so "hostText.12 = Hi"
    // sets text 12 to "Hi". A later setting for the same number replaces the earlier one.
    const ParsedInteger n = ParseHostInteger<int32_t>(std::string_view(key).substr(9));
    if (!n.value) BadSetting(setting, "hostText.N needs a number");
    env.hostTexts[static_cast<int32_t>(*n.value)] = text;
  } else if (key.starts_with("attributeCaption.")) env.attributeCaptions[FromUtf8(key.substr(17))] = text;
  else if (key.starts_with("attributeConversion.")) env.attributeConversions[FromUtf8(key.substr(20))] = text;
  else if (key == "browse.id") browse.id = int32();
  else if (key == "browse.command") browse.command = int32();
  else if (key == "browse.sessionId") browse.sessionId = int32();
  else if (key == "browse.systemName") browse.systemName = text;
  else if (key == "browse.currentId") {
    // Only the exact word NULL gives a null; any other value must be an int32.
    browse.currentId = value == "NULL" ? Variant::Null() : Variant(int32());
  } else if (key == "browse.markedIds") {
    // The ids are separated by commas: "3, 5,7" gives 3, 5 and 7, and a trailing comma, as in
    // "3,", adds nothing. An empty value gives an empty list that replaces any earlier one.
    std::vector<int32_t> ids;
    std::string_view rest = value;
    while (!rest.empty()) {
      const auto comma = rest.find(',');
      ids.push_back(IntegerSetting<int32_t>(setting, TrimView(rest.substr(0, comma))));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    browse.markedIds = std::move(ids);
  } else {
    BadSetting(setting, "unknown key '" + key + "'");
  }
}

// The parser's views into `text` live only through this call, but the steps it returns hold their
// own copies.
FixtureBlock ParseFixture(std::string_view text, std::string_view origin) { return Parser(text, origin).Parse(); }

void ApplyFixtureBlock(const FixtureBlock& block, ScriptedSession& session, bool sharedOnly) {
  // With sharedOnly set, only the host-describing steps run. block.nested is not walked here.
  for (const FixtureStep& step : block.steps)
    if (step.shared || !sharedOnly) step.apply(session);
}

void ApplyFixture(std::string_view text, std::string_view origin, ScriptedSession& session) {
  ApplyFixtureBlock(ParseFixture(text, origin), session);
}

std::string ReadFixtureFile(const std::filesystem::path& file) {
  const std::string name = "the fixture " + Printable(std::string_view(PathText(file)));
  // Reading is capped at kFixtureSizeLimit bytes, and each failed outcome becomes an EFixtureError
  // that names the file.
  FileContents contents = ReadRegularFile(file, kFixtureSizeLimit);
  switch (contents.outcome) {
    case FileContents::Outcome::Read:
      return std::move(contents.bytes);
    case FileContents::Outcome::NotRegular:
      throw EFixtureError(FromUtf8(name + " is not a regular file"));
    case FileContents::Outcome::TooLarge:
      // The shift by 20 shows the limit in whole MiB, rounded down.
      throw EFixtureError(FromUtf8(name + " is larger than " + std::to_string(kFixtureSizeLimit >> 20) + " MiB"));
    default:
      throw EFixtureError(FromUtf8(name + " cannot be read: " + contents.reason));
  }
}

void ApplyFixtureFile(const std::filesystem::path& file, ScriptedSession& session) {
  // PathText of the file is the origin that each parse error starts with, as "origin:line:
  // message".
  ApplyFixture(ReadFixtureFile(file), PathText(file), session);
}
