// TextFile: text written to files in a code page, through the system's code-page conversion.
// CP_ACP is the system's default code page (sysrt.h); a character the code page lacks is written
// as "?". A file is replaced whole or not at all. Errors are EInOutError naming the file.
//
// Documents a person opens with the desktop's own tools (a saved list, read in an editor or a
// spreadsheet) are written in UTF-8, which holds every character: on Windows with the byte-order
// mark by which those tools tell UTF-8 from the ANSI code page they would read otherwise, on Linux,
// where UTF-8 is the rule, without one (DocumentMark, one definition per platform).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/FileSystem.h"
#include "rtl/String.h"

// The text's bytes in the code page; raises EConvertError for a code page the system lacks.
std::string EncodeText(StringView text, uint32_t codePage);
// Writes (replacing, as WriteFileWhole) a file with the text's bytes in the code page, without a
// byte-order mark.
void WriteTextFile(StringView path, StringView text, uint32_t codePage);

// What a document's bytes start with on this platform: the UTF-8 byte-order mark on Windows,
// nothing on Linux.
std::string_view DocumentMark();
// A document's bytes: DocumentMark, then the text in UTF-8.
std::string EncodeDocument(StringView text);
// Writes (replacing, as WriteFileWhole) a document with the bytes of EncodeDocument.
void WriteDocumentFile(StringView path, StringView text);
