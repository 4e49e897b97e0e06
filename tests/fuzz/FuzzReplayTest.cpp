// Every seed of every fuzz target and every input that once made one fail (fuzz/corpus/<target>,
// fuzz/crashes/<target>) runs through the target's entry function, built with the normal compiler:
// what the fuzzers found stays fixed. A broken promise ends the program (FuzzViolation), which
// fails this test as it failed the fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace {

std::vector<std::filesystem::path> Inputs(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplay, EverySeedAndEveryPastFindingRunsCleanly) {
  const std::filesystem::path fuzz = std::filesystem::path(BRENOL_SOURCE_DIR) / "fuzz";
  const std::vector<std::filesystem::path> seeds = Inputs(fuzz / "corpus" / GetParam().name);
  EXPECT_FALSE(seeds.empty()) << "no seeds in fuzz/corpus/" << GetParam().name;
  std::vector<std::filesystem::path> inputs = seeds;
  const std::vector<std::filesystem::path> findings = Inputs(fuzz / "crashes" / GetParam().name);
  inputs.insert(inputs.end(), findings.begin(), findings.end());
  for (const std::filesystem::path& input : inputs) {
    SCOPED_TRACE(input.string());
    std::ifstream file(input, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(GetParam().entry(reinterpret_cast<const uint8_t*>(data.data()), data.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(kFuzzTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
