// ZipArchive: zip archives as the translation portal's stand-in serves them: every file stored
// as it is (no compression), with its CRC-32, a fixed time stamp (1 January 1980) and its name
// written exactly as given, so a test can also build an archive with a name no extractor should
// accept ("../x", "/etc/x").
#pragma once

#include <string>
#include <vector>

struct ZipEntry {
  std::string name;   // UTF-8, "/" between folders
  std::string bytes;
};

// The bytes of the archive.
std::string ZipArchive(const std::vector<ZipEntry>& entries);
