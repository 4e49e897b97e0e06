// CommandBlocks: indented code blocks of Markdown, their markers and their promised output.
#include "CommandBlocks.h"

#include <regex>
#include <sstream>

namespace {

// Splits on '\n' only. A trailing newline adds no empty last line, and a "\r" stays at a line's
// end.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Only spaces count: a tab ends the indentation.
size_t Indent(const std::string& line) {
  size_t n = 0;
  while (n < line.size() && line[n] == ' ') ++n;
  return n;
}

// Empty lines and lines of spaces alone are blank.
bool Blank(const std::string& line) { return Indent(line) == line.size(); }

// Where the text of a paragraph line stands: after a list item's marker ("- ", "1. "), else at
// its first character. A code block inside that text is indented four more.
size_t TextColumn(const std::string& line) {
  // For "  1. step" the match "  1. " gives column 5, so a block inside that item needs an indent
  // of 9.
  static const std::regex kListItem(R"(^( *)([-*+]|[0-9]+[.)])( +))");
  std::smatch item;
  if (std::regex_search(line, item, kListItem)) return static_cast<size_t>(item.length(0));
  return Indent(line);
}

std::optional<std::string> Marker(const std::string& line) {
  // The whole line must match. "<!-- not run by the docs test: Windows -->" gives "Windows".
  static const std::regex kMarker(R"(^ *<!-- not run by the docs test: (.+?) --> *$)");
  std::smatch marker;
  if (std::regex_match(line, marker, kMarker)) return marker[1].str();
  return std::nullopt;
}

}  // namespace

CommandPage ReadCommandBlocks(std::string_view markdown) {
  const std::vector<std::string> lines = Lines(markdown);
  CommandPage page;
  // It starts at 0, so at the top of a page a block needs an indent of 4.
  size_t column = 0;  // the text column of the last paragraph line
  std::optional<std::string> marker;
  int markerLine = 0;
  size_t i = 0;
  while (i < lines.size()) {
    const std::string& line = lines[i];
    // The page's first line counts as coming after a blank line.
    const bool afterBlank = i == 0 || Blank(lines[i - 1]);
    if (Blank(line)) {
      ++i;
      continue;
    }
    // An indented line right after text is a lazy continuation, not a block. It goes on to the
    // text branch below and sets the column itself.
    if (afterBlank && Indent(line) >= column + 4) {
      // The block takes the pending marker and clears it, so one marker covers only one block.
      CommandBlock block{static_cast<int>(i + 1), {}, marker};
      marker.reset();
      // end stops at the last non-blank line. Trailing blank lines are left out; inner ones become
      // "".
      size_t end = i;
      for (size_t j = i; j < lines.size() && (Blank(lines[j]) || Indent(lines[j]) >= column + 4); ++j)
        if (!Blank(lines[j])) end = j;
      for (size_t j = i; j <= end; ++j)
        block.lines.push_back(Blank(lines[j]) ? std::string() : lines[j].substr(column + 4));
      page.blocks.push_back(std::move(block));
      i = end + 1;
      continue;
    }
    if (marker) page.problems.push_back("line " + std::to_string(markerLine) + ": a marker before no block");
    marker = Marker(line);
    markerLine = static_cast<int>(i + 1);
    // A marker line leaves the text column as it was.
    if (!marker) column = TextColumn(line);
    ++i;
  }
  if (marker) page.problems.push_back("line " + std::to_string(markerLine) + ": a marker before no block");
  return page;
}

std::vector<std::string> PromisedOutput(const CommandBlock& block) {
  // The delimiter may be quoted and follow "<<-". The here-document ends only at a line equal to
  // it exactly, leading blanks included.
  static const std::regex kHereDocument(R"(<<-?\s*'?"?([A-Za-z_][A-Za-z0-9_]*)'?"?)");
  // The " +" is greedy, so "#     | indented output" gives "| indented output".
  static const std::regex kPromise(R"(^#  +(.*)$)");
  std::vector<std::string> promised;
  std::optional<std::string> hereDocumentEnd;
  for (const std::string& line : block.lines) {
    if (hereDocumentEnd) {
      if (line == *hereDocumentEnd) hereDocumentEnd.reset();
      continue;
    }
    std::smatch match;
    if (std::regex_search(line, match, kHereDocument) && !line.starts_with("#")) {
      hereDocumentEnd = match[1].str();
    } else if (std::regex_match(line, match, kPromise)) {
      promised.push_back(match[1].str());
    }
  }
  return promised;
}

namespace {

// Whether the line holds the pieces of the promised text between its "..." in order.
bool Holds(const std::string& line, const std::string& promised) {
  size_t at = 0;
  size_t start = 0;
  // Each piece between "..." must be found at or after the end of the one before. A trailing "..."
  // gives an empty piece, and an empty promise matches any line.
  while (start <= promised.size()) {
    size_t dots = promised.find("...", start);
    if (dots == std::string::npos) dots = promised.size();
    const std::string piece = promised.substr(start, dots - start);
    if (!piece.empty()) {
      const size_t found = line.find(piece, at);
      if (found == std::string::npos) return false;
      at = found + piece.size();
    }
    start = dots + 3;
  }
  return true;
}

}  // namespace

std::optional<std::string> MissingOutput(const std::vector<std::string>& promised, std::string_view output) {
  const std::vector<std::string> lines = Lines(output);
  size_t from = 0;
  for (const std::string& text : promised) {
    // The search starts on the line where the previous promise was found, so two promises can both
    // be found in one output line.
    size_t found = from;
    while (found < lines.size() && !Holds(lines[found], text)) ++found;
    if (found == lines.size()) return text;
    from = found;
  }
  return std::nullopt;
}
