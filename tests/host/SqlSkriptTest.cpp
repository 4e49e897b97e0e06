// Batches written as a script for sqlcmd: the lines as the plug-in wrote them, characters outside
// the BMP intact, and no batch that sqlcmd would split, cut short or rewrite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/SqlSkript.h"

namespace {

// Returns the refusal message, or an empty String when CheckSqlSkript accepts every batch.
String Refusal(const std::vector<String>& batches) {
  try {
    CheckSqlSkript(batches);
  } catch (const ESqlSkript& error) {
    return error.Message();
  }
  return {};
}

TEST(SqlSkript, WritesEachBatchAsUtf8LinesEndedByGo) {
  // Each line end, whether \r, \r\n or \n, becomes \n. Text is written as UTF-8, so ý becomes C3
  // BD, and "GO" is added on its own line.
  EXPECT_EQ(SqlSkriptBatch(u"SELECT ID\rFROM KTabQDRady\r\nWHERE Rada = N'Výdej'\nORDER BY ID"),
            "SELECT ID\nFROM KTabQDRady\nWHERE Rada = N'V\xC3\xBD" "dej'\nORDER BY ID\nGO\n");
  // A trailing \r ends an empty last line, so a blank line comes before GO. An empty batch
  // likewise gives a single blank line.
  EXPECT_EQ(SqlSkriptBatch(u"SELECT 1\r"), "SELECT 1\n\nGO\n");
  EXPECT_EQ(SqlSkriptBatch(u""), "\nGO\n");
}

TEST(SqlSkript, KeepsCharactersOutsideTheBmp) {
  // U+1F527 (wrench) is the surrogate pair D83D DD27 in UTF-16 and four bytes in UTF-8.
  EXPECT_EQ(SqlSkriptBatch(u"UPDATE KTabQDRady SET Nazev = N'\U0001F527 Klíče'"),
            "UPDATE KTabQDRady SET Nazev = N'\xF0\x9F\x94\xA7 Kl\xC3\xAD\xC4\x8D" "e'\nGO\n");
}

struct Hazard {
  const char* what;
  String line;
};

// Makes gtest print a parameter by its description instead of its raw bytes.
void PrintTo(const Hazard& hazard, std::ostream* out) { *out << hazard.what; }

// Lines that sqlcmd would treat as a separator or a command, or rewrite as a variable, plus lone
// surrogates that cannot be written as UTF-8.
const Hazard kHazards[] = {
    {"separator", u"GO"},
    {"separator in lower case with blanks", u"  go\t"},
    {"separator with a count", u"GO 5"},
    {"separator with a comment", u"Go -- next batch"},
    {"include command", u":r C:\\skripty\\dalsi.sql"},
    {"variable command after blanks", u"  :setvar Heslo tajne"},
    {"shell command", u"!! del *.*"},
    {"command without colon", u"exit"},
    {"command without colon with an argument", u"QUIT(SELECT 1)"},
    {"scripting variable inside a string", u"SET @Nazev = N'$(Nazev)'"},
    {"lone high surrogate", String(u"SET @Nazev = N'") + char16_t(0xD83D) + u"'"},
    {"lone low surrogate", String(u"SET @Nazev = N'") + char16_t(0xDD27) + u"'"},
};

class SqlSkriptHazard : public ::testing::TestWithParam<Hazard> {};

TEST_P(SqlSkriptHazard, IsRefusedWhereverTheLineStands) {
  const String line = GetParam().line;
  // The hazard is placed alone, after \r, between \n and \r\n, and between \r\n and \r, so every
  // kind of line end is covered.
  for (const String& batch : {line, u"DELETE KTabQDRady\r" + line, u"DELETE KTabQDRady\n" + line + u"\r\nSELECT 1",
                              u"BEGIN\r\n" + line + u"\rEND"}) {
    EXPECT_THROW(SqlSkriptBatch(batch), ESqlSkript);
    // Placed second, so CheckSqlSkript must look past a valid first batch.
    EXPECT_NE(Refusal({u"SELECT 1", batch}), u"");
  }
}

INSTANTIATE_TEST_SUITE_P(SqlSkript, SqlSkriptHazard, ::testing::ValuesIn(kHazards),
                         [](const auto& info) {
                           std::string name;
                           // gtest test names allow only letters, digits and underscores, so the
                           // blanks become underscores.
                           for (const char c : std::string(info.param.what)) name += c == ' ' ? '_' : c;
                           return name;
                         });

TEST(SqlSkript, LinesThatOnlyLookLikeCommandsAreWritten) {
  // Each of these lines only resembles a command: GO begins GOTO, is quoted or sits in a comment,
  // and :r, !! and $ appear only inside strings.
  const String batch =
      u"IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
      u"GOTO CHYBAROLLBACK\r"
      u"SET @Text = N'GO'\r"
      u"-- GO\r"
      u"SELECT N':r' AS Prikaz, N'!!' AS Shell, '$' AS Mena, N'(\U0001F527)' AS Znak\r"
      u"EXEC(N'SELECT 1')\r"
      u"EXECUTE dbo.KEP_QD_RealizaceDokladu 1\r"
      u"CHYBAROLLBACK:";
  EXPECT_NO_THROW(SqlSkriptBatch(batch));
  EXPECT_EQ(Refusal({batch}), u"");
}

TEST(SqlSkript, RefusalNamesTheBatchTheLineAndTheReason) {
  const std::vector<String> batches = {
      u"SELECT 1",
      u"CREATE PROCEDURE dbo.KEP_QD_X\rAS\rSELECT 1\r  go\rSELECT 2",
  };
  EXPECT_EQ(Refusal(batches),
            u"batch 2 of 2 (\"CREATE PROCEDURE dbo.KEP_QD_X\") cannot be written to a script as it stands: "
            u"line 4 \"  go\": sqlcmd would end the batch at this line");
}

}  // namespace
