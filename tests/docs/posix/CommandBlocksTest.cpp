// Reading a page's command blocks as a reader sees them: where a block begins and ends (in list
// items too), which blocks a marker keeps from running, which comment lines are promised output,
// and how the output is held against them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CommandBlocks.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(CommandBlocks, ABlockIsIndentedFourMoreThanItsTextAfterABlankLine) {
  const CommandPage page = ReadCommandBlocks(
      "Text before:\n"
      "\n"
      "    one --option\n"
      "\n"
      "    two\n"
      "\n"
      "Text after,\n"
      "    lazily continued, which is no block.\n"
      "\n"
      "1. A step:\n"
      "\n"
      "       three\n"
      "   its text again, with\n"
      "\n"
      "     an indented line of the item, no block\n");
  EXPECT_THAT(page.problems, IsEmpty());
  ASSERT_EQ(page.blocks.size(), 2u);
  EXPECT_EQ(page.blocks[0].line, 3);
  EXPECT_THAT(page.blocks[0].lines, ElementsAre("one --option", "", "two"));
  EXPECT_EQ(page.blocks[1].line, 12);
  EXPECT_THAT(page.blocks[1].lines, ElementsAre("three"));
}

TEST(CommandBlocks, AMarkerKeepsTheNextBlockFromRunning) {
  const CommandPage page = ReadCommandBlocks(
      "<!-- not run by the docs test: Windows -->\n"
      "\n"
      "    msiexec /i x.msi\n"
      "\n"
      "Then:\n"
      "\n"
      "    ls\n"
      "\n"
      "<!-- not run by the docs test: nothing follows -->\n"
      "A paragraph.\n");
  ASSERT_EQ(page.blocks.size(), 2u);
  EXPECT_EQ(page.blocks[0].notRun, "Windows");
  EXPECT_EQ(page.blocks[1].notRun, std::nullopt);
  EXPECT_THAT(page.problems, ElementsAre("line 9: a marker before no block"));
}

TEST(CommandBlocks, PromisedOutputIsCommentsAfterTwoBlanksOutsideHereDocuments) {
  const CommandPage page = ReadCommandBlocks(
      "Run:\n"
      "\n"
      "    cat > db.fix <<'END'\n"
      "    #   not promised: the file's comment\n"
      "    END\n"
      "    ostrel run --fixture db.fix       # a comment\n"
      "    # a plain comment\n"
      "    #   Run succeeded.\n"
      "    #     | indented output\n");
  ASSERT_EQ(page.blocks.size(), 1u);
  EXPECT_THAT(PromisedOutput(page.blocks[0]), ElementsAre("Run succeeded.", "| indented output"));
}

TEST(CommandBlocks, OutputHoldsThePromisedLinesInOrderWithDotsForAnyText) {
  const std::string output =
      "  OpenSql(INSERT KTabQDRady(Rada,Nazev,Pohyb)VALUES(N'D',N'Dílna',0))\n"
      "  OpenBrowse(100008, a and b and c)\n"
      "Run succeeded.\n";
  EXPECT_EQ(MissingOutput({"OpenSql(INSERT KTabQDRady(Rada,...)VALUES(N'D',...)", "Run succeeded."}, output),
            std::nullopt);
  // A promise wrapped over two comment lines is found in the one output line.
  EXPECT_EQ(MissingOutput({"OpenBrowse(100008, a and ...", "c)"}, output), std::nullopt);
  EXPECT_EQ(MissingOutput({"Run succeeded.", "OpenBrowse"}, output), "OpenBrowse");  // out of order
  EXPECT_EQ(MissingOutput({"VALUES(N'D',...N'Dílna'...,1)"}, output), "VALUES(N'D',...N'Dílna'...,1)");
  EXPECT_EQ(MissingOutput({"(17796 bytes)"}, "x.zip (17868 bytes)\n"), "(17796 bytes)");
}

}  // namespace
