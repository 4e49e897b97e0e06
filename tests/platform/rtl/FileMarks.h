// FileMarks: what a system keeps of a file besides its bytes and name, for the tests of file
// replacement: marks no new file gets by default (Linux: the mode 0640; Windows: the hidden and
// system attributes), given to a file, and asked of it afterwards.
#pragma once

#include <filesystem>

void GiveUnusualMarks(const std::filesystem::path& file);
bool HasUnusualMarks(const std::filesystem::path& file);
