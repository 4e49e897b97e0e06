// The end of the process and the host's command line.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "SysrtTestSupport.h"

using sysrt_test::Take;

namespace {

TEST(ProcessDeathTest, ExitEndsWithTheCodeAndFlushesBufferedOutput) {
  const test_env::TemporaryFolder folder("sysrt-exit");
  const std::string file = (folder.path() / "out.txt").string();
  EXPECT_EXIT(
      {
        FILE* out = std::fopen(file.c_str(), "w");
        std::fputs("written before the end", out);  // still in the stream's buffer
        SysExitProcess(7);
      },
      ::testing::ExitedWithCode(7), "");
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "written before the end");
}

TEST(ProcessDeathTest, ExitRunsNoExitHandlers) {
  EXPECT_EXIT(
      {
        std::atexit([] { std::fputs("exit handler ran", stderr); });
        SysExitProcess(0);
      },
      ::testing::ExitedWithCode(0), "^$");
}

class CommandLine : public ::testing::Test {
 protected:
  void TearDown() override { SysSetCommandLine(-1, nullptr); }
};

TEST_F(CommandLine, IsTheProcessOwnUntilAHostSetsOne) {
  ASSERT_GE(SysGetCommandLineArgCount(), 1);
  const std::u16string program = Take(SysGetCommandLineArg(0));
  EXPECT_NE(program.find(u"test_sysrt"), std::u16string::npos);
}

TEST_F(CommandLine, IsTheHostsOnceSet) {
  const char* const argv[] = {"/opt/ostrel/ostrel", "/XX", "Příliš žluťoučký", ""};
  SysSetCommandLine(4, argv);
  ASSERT_EQ(SysGetCommandLineArgCount(), 4);
  EXPECT_EQ(Take(SysGetCommandLineArg(0)), u"/opt/ostrel/ostrel");
  EXPECT_EQ(Take(SysGetCommandLineArg(1)), u"/XX");
  EXPECT_EQ(Take(SysGetCommandLineArg(2)), u"Příliš žluťoučký");
  EXPECT_EQ(Take(SysGetCommandLineArg(3)), u"");
  EXPECT_EQ(SysGetCommandLineArg(4), nullptr);
  EXPECT_EQ(SysGetCommandLineArg(-1), nullptr);
}

TEST_F(CommandLine, AResetGoesBackToTheProcessOwn) {
  const char* const argv[] = {"host"};
  SysSetCommandLine(1, argv);
  SysSetCommandLine(-1, nullptr);
  EXPECT_NE(Take(SysGetCommandLineArg(0)).find(u"test_sysrt"), std::u16string::npos);
}

}  // namespace
