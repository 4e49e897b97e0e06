// plgArchiv: the check of a language archive from the translation portal before it is saved.
//
// The plug-in saves the archive as it comes and leaves unpacking it to the user's extractor, so
// the check asks what any extractor would find in it, and refuses an archive that different
// extractors would read differently:
// - its end record (of the central directory) is the one whose comment ends the file: the last
//   such signature within reach of the end, with no other that ends the file too, so readers that
//   take the last record and readers that take the one that fits find the same;
// - its central directory ends where the end record begins and holds exactly the entries the
//   record counts, so readers that trust the record's offset, those that locate the directory
//   from the record's place and size, and those that walk it by size rather than count all read
//   the same records;
// - every entry has one name: its local header names it as its central directory record does, and
//   an Info-ZIP Unicode Path field (0x7075), in either header, names it so too; no two entries
//   have the same name (without regard to letter case or to which slash separates folders);
// - every name stays inside the folder it is unpacked into (relative, without a drive and without
//   a ".." step, with "/" and "\" both separators, as extractors on the host's platform take
//   both) and means there what it says: printable ASCII only (a character beyond it may become a
//   slash, a dot or a colon in an extractor's code page, as a fullwidth "．．／" becomes "../"),
//   none of the characters Windows refuses in names (a colon would name a stream of a file), no
//   part ending in a dot or a blank (Windows drops them) and no device name (NUL, CON.txt, ...);
// - no entry is a symbolic link (Unix file type 0120000 in the external attributes), which an
//   extractor would create pointing anywhere.
#pragma once

#include <string_view>

#include "rtl/String.h"

// Why the archive may not be saved ("the archive from the portal holds the file ..."), or empty
// when it may.
String plgVadaArchivu(std::string_view bytes);
