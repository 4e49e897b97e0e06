// The end of the process and the host's command line.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "SysrtTestSupport.h"

using sysrt_test::Take;

namespace {

TEST(ProcessDeathTest, ExitEndsWithTheCodeAndFlushesBufferedOutput) {
  // Windows runs the dying statement in a new run of this program, which goes through this test
  // from its start: the first run names the file and hands the name down in the environment.
  const char* const handed = std::getenv("BRENOL_EXIT_TEST_FILE");
  std::optional<test_env::TemporaryFolder> folder;
  if (handed == nullptr) folder.emplace("sysrt-exit");
  const std::string file = handed != nullptr ? std::string(handed) : (folder->path() / "out.txt").string();
  const test_env::ScopedVariable name("BRENOL_EXIT_TEST_FILE", file);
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
