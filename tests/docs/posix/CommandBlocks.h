// CommandBlocks: the command blocks of a Markdown page as a reader copies them into a terminal,
// and the output they promise, for the test that runs the README's and docs' commands.
//
// A block is an indented code block: lines indented four blanks more than the text they stand in
// (a list item's text included), after a blank line; blank lines inside it belong to it. A block
// that is not to be run (a Windows command, a build the suite makes itself, text that is no
// command) has the marker
//
//     <!-- not run by the docs test: REASON -->
//
// on the line before it (blank lines between allowed). A block's promised output is its comment
// lines that start with "#" and two or more blanks ("#   Run succeeded."), outside here-documents
// ("<<'END'" ... "END"); a comment after one blank ("# db.fix") or after a command is only a
// comment. In a promised line "..." stands for any text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CommandBlock {
  int line = 0;                        // the page's line of the block's first line (from 1)
  std::vector<std::string> lines;      // the block as a reader copies it, without its indentation
  std::optional<std::string> notRun;   // the marker's reason, when the block is not run
};

struct CommandPage {
  std::vector<CommandBlock> blocks;
  std::vector<std::string> problems;  // a marker that stands before no block, with its line
};

CommandPage ReadCommandBlocks(std::string_view markdown);

// The promised output of a block, each line without its "#" and the blanks after it.
std::vector<std::string> PromisedOutput(const CommandBlock& block);

// The first promised line that the output does not hold, in order (each within one line of the
// output, at or after the line the one before it was found on); nothing when it holds them all.
std::optional<std::string> MissingOutput(const std::vector<std::string>& promised, std::string_view output);
