// ZipArchive: zip archives as the translation portal's stand-in serves them: every file stored
// as it is (no compression), with its CRC-32, a fixed time stamp (1 January 1980) and its name
// written exactly as given, so a test can also build an archive with a name or a file type no
// extractor should accept ("../x", "/etc/x", a symbolic link), or one that reads differently to
// different readers (another name in an entry's local header or in its Info-ZIP Unicode Path
// field, ZipArchiveWithDecoy).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ZipEntry {
  std::string name;   // UTF-8, "/" between folders
  std::string bytes;
  // The entry's Unix mode (file type and permissions, 0120777 for a symbolic link whose bytes are
  // its target), recorded in the central directory as Unix zip tools record it; 0: none.
  uint32_t unixMode = 0;
  // The name in the entry's local header; empty: `name`, as it should be.
  std::string localName{};
  // The UTF-8 name of an Info-ZIP Unicode Path extra field (0x7075) in both of the entry's
  // headers; empty: no such field.
  std::string unicodePath{};
};

// The bytes of the archive.
std::string ZipArchive(const std::vector<ZipEntry>& entries);

// An archive of `entries` that reads as an archive of `decoy` to some readers: the central
// directory holds the decoy's records before the real ones (and the files both), and the end
// record's comment is a second end record, followed by `after`, that counts the decoy's records
// at their place but gives a size reaching back to the real records. A reader that takes the last
// end record at its word lists the decoy; one that takes the record whose comment ends the file,
// or that finds the directory by its size from where the record lies (Info-ZIP's unzip), lists
// `entries`.
std::string ZipArchiveWithDecoy(const std::vector<ZipEntry>& entries, const std::vector<ZipEntry>& decoy,
                                std::string_view after = {});
