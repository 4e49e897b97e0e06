// The README's and the docs' command blocks run as written, in the order written, and print what
// they promise, so that no page can go stale: each page in a bash session of its own, from a
// folder that stands for a fresh clone after the main job (scripts/run.sh), block by block, every
// command required to succeed. The blocks are read from the pages when the test runs.
//
// What stands in for what:
// - the clone is a folder of links to the source tree's entries; its build/dev/bin is this
//   build's programs (the docs' commands use build/dev), build/tsql-check the published T-SQL
//   check, and build/release what the main job leaves there: the registry it registered the
//   plug-in in and the installation script it wrote, made here by this build's ostrel as the main
//   job makes them;
// - /tmp in the commands and their output is a folder of the page's own, and so is HOME (where the
//   default class registry lies), so that nothing outside the test's folder is touched.
// Blocks marked as not run (CommandBlocks.h) are skipped: Windows commands, the builds the suite
// makes itself, text that is no command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CommandBlocks.h"
#include "plugin/PluginLibrary.h"
#include "support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = BRENOL_SOURCE_DIR;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The pages: the README, then docs/ in name order.
std::vector<std::string> Pages() {
  std::vector<std::string> pages;
  for (const auto& entry : fs::directory_iterator(kSource / "docs"))
    if (entry.path().extension() == ".md") pages.push_back("docs/" + entry.path().filename().string());
  std::sort(pages.begin(), pages.end());
  pages.insert(pages.begin(), "README.md");
  return pages;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The docs' /tmp as the page's own folder.
std::string OwnTmp(const std::string& text, const fs::path& tmp) {
  static const std::regex kTmp(R"((^|[\s='"(:])/tmp/)");
  return std::regex_replace(text, kTmp, "$1" + tmp.string() + "/");
}

// What a fresh clone holds after the main job, shared by the pages: the main job's registry and
// installation script, written by this build's ostrel with the main job's arguments.
const fs::path& MainJob() {
  static const test_env::TemporaryFolder folder("brenol-docs-release");
  static const bool made = [] {
    const std::string command = "OSTREL_REGISTRY=" + Quoted((folder.path() / "registry").string()) + " " +
                                Quoted((plugin_test::BinFolder() / "ostrel").string()) + " install --out " +
                                Quoted((folder.path() / "install.sql").string()) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }();
  EXPECT_TRUE(made) << "this build's ostrel install failed";
  return folder.path();
}

// A fresh clone: links to the source tree's entries, and the build folders the docs name.
void MakeClone(const fs::path& clone) {
  fs::create_directories(clone / "build");
  for (const auto& entry : fs::directory_iterator(kSource))
    if (entry.path().filename() != "build") fs::create_directory_symlink(entry.path(), clone / entry.path().filename());
  // Only the programs: a command that configured or built build/dev must not touch this build.
  fs::create_directories(clone / "build" / "dev");
  fs::create_directory_symlink(plugin_test::BinFolder(), clone / "build" / "dev" / "bin");
  fs::create_directory_symlink(fs::path(TSQLCHECK_PROGRAM).parent_path(), clone / "build" / "tsql-check");
  fs::create_directory_symlink(MainJob(), clone / "build" / "release");
}

constexpr const char* kBlockMark = "@@docs-test block ";
constexpr const char* kFailedMark = "@@docs-test failed: ";
constexpr const char* kDoneMark = "@@docs-test done";

// The bash script of a page's blocks to run: each block after a line that marks its output, the
// first failing command reported and ending the script, background jobs ended with it.
std::string Script(const std::vector<const CommandBlock*>& blocks, const fs::path& clone, const fs::path& tmp) {
  std::string script = "set -eo pipefail\n"
                       "trap 'kill $(jobs -p) 2>/dev/null || true' EXIT\n"
                       "trap 'echo \"" + std::string(kFailedMark) + "status $?: $BASH_COMMAND\"' ERR\n"
                       "cd " + Quoted(clone.string()) + "\n";
  for (size_t i = 0; i < blocks.size(); ++i) {
    script += "echo '" + std::string(kBlockMark) + std::to_string(i) + "'\n";
    for (const std::string& line : blocks[i]->lines) script += OwnTmp(line, tmp) + "\n";
  }
  return script + "echo '" + kDoneMark + "'\n";
}

// The output of each block, by the marks the script printed; and the failure line, if any.
struct Outputs {
  std::vector<std::string> blocks;
  std::string failure;           // the failing command and its status
  std::optional<size_t> failed;  // the block it belongs to
  bool done = false;
};

Outputs Split(const std::string& output, size_t count) {
  Outputs outputs;
  outputs.blocks.resize(count);
  std::istringstream in(output);
  std::string* current = nullptr;
  size_t index = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(kBlockMark)) {
      index = std::stoul(line.substr(std::string(kBlockMark).size()));
      current = index < count ? &outputs.blocks[index] : nullptr;
    } else if (line.starts_with(kFailedMark)) {
      outputs.failure = line.substr(std::string(kFailedMark).size());
      outputs.failed = index;
    } else if (line == kDoneMark) {
      outputs.done = true;
    } else if (current) {
      *current += line + "\n";
    }
  }
  return outputs;
}

class DocsCommands : public ::testing::TestWithParam<std::string> {};

TEST_P(DocsCommands, RunAsWrittenAndPrintWhatTheyPromise) {
  const CommandPage page = ReadCommandBlocks(Read(kSource / GetParam()));
  for (const std::string& problem : page.problems) ADD_FAILURE() << GetParam() << ", " << problem;
  std::vector<const CommandBlock*> blocks;
  for (const CommandBlock& block : page.blocks)
    if (!block.notRun) blocks.push_back(&block);
  if (blocks.empty()) return;  // every block is marked as not run

  const test_env::TemporaryFolder folder("brenol-docs");
  const fs::path clone = folder.path() / "clone", tmp = folder.path() / "tmp", home = folder.path() / "home";
  MakeClone(clone);
  fs::create_directories(tmp);
  fs::create_directories(home);
  std::ofstream(folder.path() / "page.sh", std::ios::binary) << Script(blocks, clone, tmp);
  const std::string command = "cd " + Quoted(folder.path().string()) +
                              " && env -u OSTREL_REGISTRY -u XDG_CONFIG_HOME -u OSTREL_PICTURES -u BRENOL_PICTURES HOME=" +
                              Quoted(home.string()) + " timeout -k 10 500 bash page.sh </dev/null >output.txt 2>&1";
  const int status = std::system(command.c_str());
  const Outputs outputs = Split(Read(folder.path() / "output.txt"), blocks.size());

  for (size_t i = 0; i < blocks.size(); ++i) {
    const CommandBlock& block = *blocks[i];
    const std::string where = GetParam() + ":" + std::to_string(block.line);
    std::vector<std::string> promised;
    for (const std::string& line : PromisedOutput(block)) promised.push_back(OwnTmp(line, tmp));
    if (const auto missing = MissingOutput(promised, outputs.blocks[i]))
      ADD_FAILURE() << "the block at " << where << " did not print, in order:\n  " << *missing << "\nIt printed:\n"
                    << outputs.blocks[i];
    if (outputs.failed == i) {
      ADD_FAILURE() << "a command of the block at " << where << " failed (" << outputs.failure << "); it printed:\n"
                    << outputs.blocks[i];
      return;
    }
  }
  EXPECT_TRUE(outputs.done && status == 0) << GetParam() << ": the commands did not all run (exit status " << status
                                           << ")";
}

INSTANTIATE_TEST_SUITE_P(Pages, DocsCommands, ::testing::ValuesIn(Pages()), [](const auto& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
