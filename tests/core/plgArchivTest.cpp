// The check of a language archive before it is saved: what a sound archive may hold, and every
// archive that would unpack outside its folder, unpack a link, or read differently to different
// extractors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/plgArchiv.h"
#include "host/ZipArchive.h"
#include "rtl/Convert.h"

namespace {

using ::testing::HasSubstr;

// The archive with its end record's count of entries changed (on this disk and in all).
std::string SPoctem(std::string archiv, uint16_t pocet) {
  const size_t konec = archiv.size() - 22;
  for (const size_t at : {konec + 8, konec + 10}) {
    archiv[at] = static_cast<char>(pocet & 0xFF);
    archiv[at + 1] = static_cast<char>(pocet >> 8);
  }
  return archiv;
}

// The archive with a comment after its end record.
std::string SKomentarem(std::string archiv, const std::string& komentar) {
  archiv[archiv.size() - 2] = static_cast<char>(komentar.size() & 0xFF);
  archiv[archiv.size() - 1] = static_cast<char>(komentar.size() >> 8);
  return archiv + komentar;
}

// The archive with bytes between its central directory and its end record.
std::string SMezerou(std::string archiv) { return archiv.insert(archiv.size() - 22, "PK"); }

const ZipEntry kKnihovna{"PlugKorvex2BrenolLng2.DLL", "MZ\x90 knihovna"};

struct Pripad {
  const char* popis;
  std::string archiv;
  const char* vada;  // a part of the reason, empty when the archive may be saved
};

void PrintTo(const Pripad& pripad, std::ostream* out) { *out << pripad.popis; }

class Archiv : public ::testing::TestWithParam<Pripad> {};

TEST_P(Archiv, IsSavedOnlyWhenEveryReaderFindsTheSameFilesInsideItsFolder) {
  const Pripad& pripad = GetParam();
  const std::string vada = ToUtf8(plgVadaArchivu(pripad.archiv));
  if (*pripad.vada == '\0')
    EXPECT_EQ(vada, "");
  else
    EXPECT_THAT(vada, HasSubstr(pripad.vada));
}

const char* const kOpousti = "whose name leaves the folder it is unpacked into";
const char* const kNeniZip = "the file from the portal is not a zip archive";

INSTANTIATE_TEST_SUITE_P(
    Pripady, Archiv,
    ::testing::Values(
        Pripad{"ALibrary", ZipArchive({kKnihovna}), ""},
        Pripad{"NoFiles", ZipArchive({}), ""},
        Pripad{"FoldersAndUnixModes",
               ZipArchive({{"jazyk/", "", 040755}, {"jazyk/PlugKorvex2BrenolLng2.DLL", "MZ", 0100644}}), ""},
        Pripad{"AComment", SKomentarem(ZipArchive({kKnihovna}), "jazyk 2"), ""},
        // The end record's signature may occur in a file's bytes; only a record that ends the file counts.
        Pripad{"TheEndSignatureInAFile",
               ZipArchive({{"PlugKorvex2BrenolLng2.DLL", std::string("MZ PK\x05\x06", 7) + std::string(40, '\0')}}),
               ""},
        Pripad{"NoArchive", "MZ\x90 not an archive at all", kNeniZip},
        Pripad{"TooShort", "PK", kNeniZip},
        Pripad{"ADirectoryOutsideTheFile", ZipArchive({kKnihovna}).substr(30), kNeniZip},
        Pripad{"AParentStep", ZipArchive({{"jazyk/../../PlugKorvex2Brenol.so", "MZ"}}),
               "holds the file \"jazyk/../../PlugKorvex2Brenol.so\", whose name leaves the folder"},
        // Extractors on Windows take the backslash as a separator too.
        Pripad{"AParentStepBetweenBackslashes", ZipArchive({{"jazyk\\..\\..\\PlugKorvex2Brenol.so", "MZ"}}),
               "holds the file \"jazyk\\..\\..\\PlugKorvex2Brenol.so\", whose name leaves the folder"},
        Pripad{"AParentStepAfterABackslash", ZipArchive({{"jazyk\\..", "MZ"}}), kOpousti},
        Pripad{"AnAbsolutePath", ZipArchive({kKnihovna, {"/etc/cron.d/x", "* * * * *"}}), "\"/etc/cron.d/x\""},
        Pripad{"ARootAfterABackslash", ZipArchive({{"\\Windows\\x.DLL", "MZ"}}), kOpousti},
        Pripad{"ADrive", ZipArchive({{"C:\\Windows\\x.DLL", "MZ"}}), kOpousti},
        Pripad{"ADriveWithoutASlash", ZipArchive({{"C:x.DLL", "MZ"}}), kOpousti},
        Pripad{"AnEmptyName", ZipArchive({{"", "MZ"}}), kOpousti},
        Pripad{"ASymbolicLink", ZipArchive({kKnihovna, {"jazyk/odkaz", "../../.bashrc", 0120777}}),
               "holds the file \"jazyk/odkaz\", a symbolic link"},
        // A decoy archive in the end record's comment: readers that take the last end record list
        // "PlugKorvex2BrenolLng2.DLL", those that take the record ending the file "../evil_diff.txt".
        Pripad{"ADecoyThatEndsTheFileToo",
               ZipArchiveWithDecoy({{"../evil_diff.txt", "x"}}, {kKnihovna}),
               "is ambiguous: more than one end record of its central directory ends the file"},
        Pripad{"ADecoyFollowedByMoreComment",
               ZipArchiveWithDecoy({{"../evil_diff.txt", "x"}}, {kKnihovna}, "!"),
               "does not end where the end record of its central directory says"},
        Pripad{"BytesAfterTheEndRecord", ZipArchive({kKnihovna}) + "!",
               "does not end where the end record of its central directory says"},
        // Readers that locate the directory from the end record's place find other records.
        Pripad{"BytesBeforeTheEndRecord", SMezerou(ZipArchive({kKnihovna})),
               "the central directory of the archive from the portal does not end where its end record begins"},
        // Readers that walk the directory by its size, not its count, find the second entry.
        Pripad{"AnEntryPastTheCount",
               SPoctem(ZipArchive({kKnihovna, {"../evil_diff.txt", "x"}}), 1),
               "does not hold exactly the 1 entries its end record counts"},
        Pripad{"FewerEntriesThanCounted", SPoctem(ZipArchive({kKnihovna}), 2),
               "does not hold exactly the 2 entries its end record counts"},
        // Names that mean something else to an extractor on Windows than they say: fullwidth dots
        // and slashes that its code page turns into real ones, a stream of a file, parts whose
        // trailing dot Windows drops, devices.
        Pripad{"FullwidthDotsAndSlashes", ZipArchive({{"．．／．．／evil1.txt", "x"}}),
               "holds the file \"．．／．．／evil1.txt\", whose name has characters other than printable ASCII"},
        Pripad{"FullwidthBackslashesAfterAFolder", ZipArchive({{"a＼．．＼．．＼evil2.txt", "x"}}),
               "whose name has characters other than printable ASCII"},
        Pripad{"AControlCharacter", ZipArchive({{"jazyk\tx.DLL", "MZ"}}),
               "whose name has characters other than printable ASCII"},
        Pripad{"AStreamOfAFile", ZipArchive({{"PlugKorvex2BrenolLng2.DLL:Zone.Identifier", "x"}}),
               "whose name has a character Windows does not take in a file's name"},
        Pripad{"APartEndingInADot", ZipArchive({{"jazyk./PlugKorvex2BrenolLng2.DLL", "MZ"}}),
               "whose name has a part ending in a dot or a blank, which Windows drops"},
        Pripad{"APartEndingInABlank", ZipArchive({{".. /evil.txt", "x"}}), "ending in a dot or a blank"},
        Pripad{"ADevice", ZipArchive({{"jazyk/nul.txt", "x"}}), "whose name names a device on Windows"},
        Pripad{"DotsAndBlanksInsideNames",
               ZipArchive({{"./jazyk 2/Plug.Korvex2BrenolLng2.DLL", "MZ"}, {"jazyk 2/CONSOLE.txt", "x"}}), ""},
        // One entry, two names: extractors that read the local header, or the Unicode path, unpack
        // it elsewhere.
        Pripad{"AnotherNameInTheLocalHeader", ZipArchive({{"PlugKorvex2BrenolLng2.DLL", "MZ", 0, "../evil.txt"}}),
               "holds the file \"PlugKorvex2BrenolLng2.DLL\", named \"../evil.txt\" in its local header"},
        Pripad{"AUnicodePathThatLeavesTheFolder",
               ZipArchive({{"PlugKorvex2BrenolLng2.DLL", "MZ", 0, {}, "../../evil.txt"}}),
               "whose Unicode path \"../../evil.txt\" leaves the folder it is unpacked into"},
        Pripad{"AUnicodePathOfAnotherName", ZipArchive({{"PlugKorvex2BrenolLng2.DLL", "MZ", 0, {}, "jiny.DLL"}}),
               "whose Unicode path names it \"jiny.DLL\""},
        Pripad{"AUnicodePathOfTheSameName",
               ZipArchive({{"PlugKorvex2BrenolLng2.DLL", "MZ", 0, {}, "PlugKorvex2BrenolLng2.DLL"}}), ""},
        // One name, two entries: which of them an extractor keeps is its own choice.
        Pripad{"OneNameTwice", ZipArchive({kKnihovna, {"plugkorvex2brenollng2.dll", "MZ jina"}}),
               "holds the file \"plugkorvex2brenollng2.dll\" twice"},
        Pripad{"OneNameTwiceWithAnotherSlash", ZipArchive({{"jazyk/x.DLL", "MZ"}, {"jazyk\\x.DLL", "MZ"}}), "twice"},
        Pripad{"AFolderAndAFileOfOneName", ZipArchive({{"jazyk/", ""}, {"jazyk", "x"}}), "holds the file \"jazyk\" twice"}),
    [](const auto& info) { return std::string(info.param.popis); });

}  // namespace
