// Fixture: parses the whole file into a list of steps first, then applies them, so that a broken
// file changes nothing.
#include "host/Fixture.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/ScriptedSession.h"
#include "rtl/Format.h"

namespace {

using Step = std::function<void(ScriptedSession&)>;

std::string_view TrimView(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The first word of `text` and the trimmed rest.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text) {
  text = TrimView(text);
  const auto space = text.find_first_of(" \t");
  if (space == std::string_view::npos) return {text, {}};
  return {text.substr(0, space), TrimView(text.substr(space))};
}

String Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    switch (text[++i]) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      default: out += '\\', out += text[i]; break;
    }
  }
  return FromUtf8(out);
}

// Whole-text integers: decimal with an optional minus, or 0x hexadecimal (64-bit patterns).
bool ParseInteger(std::string_view text, int64_t& value) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    uint64_t bits = 0;
    const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), bits, 16);
    value = static_cast<int64_t>(bits);
    return error == std::errc() && end == text.data() + text.size();
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

class Parser {
 public:
  Parser(std::string_view text, std::string_view origin) : origin_(origin) {
    std::string line;
    std::istringstream stream{std::string(text)};
    while (std::getline(stream, line)) lines_.push_back(line);
  }

  std::vector<Step> Parse() {
    for (line_ = 0; line_ < lines_.size(); ++line_) {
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
      else
        Fail("unknown directive '" + std::string(word) + "'");
    }
    return std::move(steps_);
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw EFixtureError(FromUtf8(std::string(origin_) + ":" + std::to_string(line_ + 1) + ": " + what));
  }

  Variant Value(std::string_view token) const {
    token = TrimView(token);
    int64_t integer = 0;
    if (token.size() >= 2 && token.front() == '\'' && token.back() == '\'') {
      std::string text;
      for (size_t i = 1; i + 1 < token.size(); ++i) {
        text += token[i];
        if (token[i] == '\'') ++i;  // '' is one quote
      }
      return Variant(Unescape(text));
    }
    if (token == "NULL" || token == "null") return Variant::Null();
    if (ParseInteger(token, integer)) {
      if (integer >= INT32_MIN && integer <= INT32_MAX) return Variant(static_cast<int32_t>(integer));
      return Variant(integer);
    }
    double number = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
    if (error == std::errc() && end == token.data() + token.size() && !token.empty()) return Variant(number);
    Fail("not a value: '" + std::string(token) + "' (text goes in single quotes)");
  }

  // Column names separated by "|"; an empty name may be written ''.
  static std::vector<String> Names(std::string_view text) {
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
    for (size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] == '\'') quoted = !quoted;
      if (i == text.size() || (text[i] == '|' && !quoted)) {
        cells.push_back(Value(text.substr(start, i - start)));
        start = i + 1;
      }
    }
    if (quoted) Fail("unclosed quote");
    return cells;
  }

 private:
  void Setting(std::string_view setting) {
    // Checked now against a scratch session, applied later to the real one.
    ScriptedSession scratch;
    try {
      ApplySetting(setting, scratch);
    } catch (const EFixtureError& error) {
      Fail(ToUtf8(error.Message()));
    }
    steps_.push_back([text = std::string(setting)](ScriptedSession& s) { ApplySetting(text, s); });
  }

  void Strict(std::string_view what) {
    if (what == "queries")
      steps_.push_back([](ScriptedSession& s) { s.StrictQueries(); });
    else if (what == "statements")
      steps_.push_back([](ScriptedSession& s) { s.StrictStatements(); });
    else
      Fail("strict takes 'queries' or 'statements'");
  }

  struct AnswerStep {
    bool fails = false;
    String error;
    QueryResult result;
  };

  void Script(std::string_view rest) {
    const auto [kind, sqlText] = SplitWord(rest);
    if (kind != "exact" && kind != "containing" && kind != "matching") Fail("expected exact, containing or matching");
    if (sqlText.empty()) Fail("the SQL text is missing");
    const std::string matchKind(kind);
    const std::string sql(sqlText);
    std::vector<AnswerStep> answers(1);
    const size_t opening = line_;
    bool closed = false;
    while (!closed && ++line_ < lines_.size()) {
      const auto [word, value] = SplitWord(lines_[line_]);
      AnswerStep& current = answers.back();
      if (word.empty() || word[0] == '#') continue;
      if (word == "columns") {
        current.result.columns = Names(value);
      } else if (word == "row") {
        std::vector<Variant> row = Cells(value);
        if (row.size() != current.result.columns.size())
          Fail("the row has " + std::to_string(row.size()) + " values for " +
               std::to_string(current.result.columns.size()) + " columns");
        current.result.rows.push_back(std::move(row));
      } else if (word == "fails") {
        current.fails = true;
        current.error = Unescape(value);
      } else if (word == "then") {
        answers.emplace_back();
      } else if (word == "end") {
        closed = true;
      } else {
        Fail("unknown line in a script: '" + std::string(word) + "'");
      }
    }
    if (!closed) {
      line_ = opening;
      Fail("the script is not closed with 'end'");
    }
    steps_.push_back([matchKind, sql, answers](ScriptedSession& s) {
      ScriptedSession::Answer& answer = matchKind == "matching" ? s.OnQueryMatching(sql)
                                        : matchKind == "containing" ? s.OnQueryContaining(Unescape(sql))
                                                                    : s.OnQuery(Unescape(sql));
      for (const AnswerStep& step : answers) {
        if (step.fails)
          answer.Fails(step.error);
        else
          answer.Returns(step.result);
      }
    });
  }

  void Answer(std::string_view rest) {
    const auto [kind, value] = SplitWord(rest);
    if (kind == "yesno" && (value == "yes" || value == "no")) {
      steps_.push_back([yes = value == "yes"](ScriptedSession& s) { s.QueueYesNo(yes); });
    } else if (kind == "yesnocancel" && (value == "yes" || value == "no" || value == "cancel")) {
      const int32_t answer = value == "yes" ? 6 : value == "no" ? 7 : 2;
      steps_.push_back([answer](ScriptedSession& s) { s.QueueYesNoCancel(answer); });
    } else if (kind == "import" && (value == "yes" || value == "no")) {
      steps_.push_back([ok = value == "yes"](ScriptedSession& s) { s.QueueImport(ok); });
    } else if (kind == "pick" && value == "cancel") {
      steps_.push_back([](ScriptedSession& s) { s.QueuePickCancelled(); });
    } else if (kind == "pick") {
      std::vector<Variant> values = Cells(value);
      if (values.size() > 2) Fail("a pick has one or two values");
      values.resize(2);
      steps_.push_back([values](ScriptedSession& s) { s.QueuePick(values[0], values[1]); });
    } else {
      Fail("unknown answer '" + std::string(rest) + "'");
    }
  }

  std::string_view origin_;
  std::vector<std::string> lines_;
  size_t line_ = 0;
  std::vector<Step> steps_;
};

[[noreturn]] void BadSetting(std::string_view setting, std::string_view why) {
  throw EFixtureError(FromUtf8("set " + std::string(setting) + ": " + std::string(why)));
}

int64_t IntegerSetting(std::string_view setting, std::string_view value) {
  int64_t result = 0;
  if (!ParseInteger(value, result)) BadSetting(setting, "not an integer");
  return result;
}

}  // namespace

void ApplySetting(std::string_view setting, ScriptedSession& session) {
  const auto equals = setting.find('=');
  if (equals == std::string_view::npos) BadSetting(setting, "expected KEY = VALUE");
  const std::string key(TrimView(setting.substr(0, equals)));
  const std::string_view value = TrimView(setting.substr(equals + 1));
  const String text = Unescape(value);
  const auto integer = [&] { return IntegerSetting(setting, value); };
  const auto int32 = [&] { return static_cast<int32_t>(integer()); };
  ScriptedSession::Environment& env = session.environment;
  ScriptedSession::Browse& browse = session.browse;

  if (key == "hostVersion") env.hostVersion = integer();
  else if (key == "sqlServerVersion") env.sqlServerVersion = int32();
  else if (key == "fontName") env.fontName = text;
  else if (key == "fontHeight") env.fontHeight = int32();
  else if (key == "fontCharset") env.fontCharset = int32();
  else if (key == "warehouse") env.warehouse = text;
  else if (key == "periodId") env.periodId = int32();
  else if (key == "spid") env.spid = static_cast<int16_t>(integer());
  else if (key == "applicationHandle") env.applicationHandle = integer();
  else if (key == "applicationIcon") env.applicationIcon = integer();
  else if (key == "userConfigDatabase") env.userConfigDatabase = text;
  else if (key == "controllerName") env.controllerName = text;
  else if (key.starts_with("hostText.")) {
    int64_t n = 0;
    if (!ParseInteger(std::string_view(key).substr(9), n)) BadSetting(setting, "hostText.N needs a number");
    env.hostTexts[static_cast<int32_t>(n)] = text;
  } else if (key.starts_with("attributeCaption.")) env.attributeCaptions[FromUtf8(key.substr(17))] = text;
  else if (key.starts_with("attributeConversion.")) env.attributeConversions[FromUtf8(key.substr(20))] = text;
  else if (key == "browse.id") browse.id = int32();
  else if (key == "browse.command") browse.command = int32();
  else if (key == "browse.sessionId") browse.sessionId = int32();
  else if (key == "browse.systemName") browse.systemName = text;
  else if (key == "browse.currentId") {
    browse.currentId = value == "NULL" ? Variant::Null() : Variant(int32());
  } else if (key == "browse.markedIds") {
    browse.markedIds.clear();
    std::string_view rest = value;
    while (!rest.empty()) {
      const auto comma = rest.find(',');
      browse.markedIds.push_back(static_cast<int32_t>(IntegerSetting(setting, TrimView(rest.substr(0, comma)))));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
  } else {
    BadSetting(setting, "unknown key '" + key + "'");
  }
}

void ApplyFixture(std::string_view text, std::string_view origin, ScriptedSession& session) {
  for (const Step& step : Parser(text, origin).Parse()) step(session);
}

void ApplyFixtureFile(const std::filesystem::path& file, ScriptedSession& session) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw EFixtureError(FromUtf8("cannot read the fixture " + file.string()));
  std::ostringstream text;
  text << stream.rdbuf();
  ApplyFixture(text.str(), file.string(), session);
}
