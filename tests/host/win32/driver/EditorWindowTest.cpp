// The record editor through the Win32 window driver: the framework's test editor (its own small
// definition set, tests/framework/plgEditSada.h) opened by the browse's Edit command stands as
// native controls at the form's bounds on both of its pages (the second one opened with Alt+2), and
// what a person types into it and picks from its organisation binding is what the editor saves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/plgObjekt.h"
#include "core/plgSpravce.h"
#include "framework/PomFunkPlg.h"
#include "framework/plgEditSada.h"
#include "support/TsqlAssert.h"
#include "win32/driver/ShownWindows.h"
#include "win32/driver/WindowChecks.h"

namespace {

using namespace edit_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class EditorOkny : public ::testing::Test {
 protected:
  void SetUp() override {
    g_prepinace = {};
    HGlob().Zapomen();
    Databaze(host);
    SpravceOstrelu().PridejOstrel(ostrel);
  }
  void TearDown() override {
    SpravceOstrelu().OdeberOstrel(ostrel);
    HGlob().Zapomen();
    EXPECT_EQ(g_prepinace.zivych, 0) << "an editor outlived its command";
    ExpectAllValidTsql(host.OpenedQueries());
    ExpectAllValidTsql(host.ExecutedBatches());
  }

  ScriptedSession host;
  Ostrel ostrel{&host};
};

TEST_F(EditorOkny, TheEditorStandsAtItsBoundsOnBothPagesAndSavesWhatWasTypedAndPicked) {
  host.OnQueryMatching(R"(^IF EXISTS\(SELECT ID FROM TabCisOrg WHERE CisloOrg=N'12')")
      .Returns({u"ID"}, {{Variant(77)}, {Variant(78)}});
  host.OnQueryMatching(R"(^SELECT CisloOrg,Firma FROM TabCisOrg WHERE ID=77)")
      .Returns({u"CisloOrg", u"Firma"}, {{Variant(12), u"Železárny Brno"}});
  host.QueuePick(Variant(u"12"), Variant(u"77"));
  ShownWindows windows(
      "type edNazev Kladivo 500 g\n"
      "type cbOrg 12\n"
      "focus edCislo\n"
      "key Alt+2\n"
      "type edPoznamka Nové topůrko\n"
      "click ButtonOK\n");
  plgSpustAkciPrehledu(Definice(), ostrel, bZkouska, GuidOprava(bZkouska));
  EXPECT_THAT(windows.shown, ElementsAre("TfedZkouska"));
  EXPECT_THAT(windows.misplaced, IsEmpty());
  EXPECT_THAT(windows.Transcript(), HasSubstr("(Zkouška closed with 1)"));
  const std::vector<String> zapisy = ZapisyZkousky(host);
  ASSERT_FALSE(zapisy.empty());
  const std::string ulozeni = ToUtf8(zapisy.back());
  EXPECT_THAT(ulozeni, HasSubstr("Nazev=N'Kladivo 500 g'"));
  EXPECT_THAT(ulozeni, HasSubstr("IDOrg=77"));
  EXPECT_THAT(ulozeni, HasSubstr("Poznamka=N'Nové topůrko'")) << windows.Transcript();
}

// A person moves the editor and makes it larger: when it closes, those bounds are what the editor
// remembers for the login and the form.
TEST_F(EditorOkny, BoundsAPersonGaveTheEditorAreRememberedWhenItCloses) {
  ShownWindows windows("focus edNazev\nclick ButtonOK\n");
  Box placed;
  windows.onPlayed = [&](const std::string& line) {
    if (line != "focus edNazev") return;
    const Box now = WindowBox(windows.Driver(), u"TfedZkouska");
    placed = {now.left + 30, now.top + 20, now.right + 130, now.bottom + 60};
    DragWindowTo(windows.Driver(), u"TfedZkouska", placed);
  };
  plgSpustAkciPrehledu(Definice(), ostrel, bZkouska, GuidOprava(bZkouska));
  EXPECT_THAT(windows.misplaced, IsEmpty());
  std::vector<std::string> sql;
  for (const String& batch : host.ExecutedBatches()) sql.push_back(ToUtf8(batch));
  const std::string frame = "FormLeft=" + std::to_string(placed.left) + ",\rFormTop=" + std::to_string(placed.top) + ",";
  EXPECT_THAT(sql, ::testing::Contains(HasSubstr("UPDATE TabVelikostEditOkna SET\r" + frame))) << windows.Transcript();
}

}  // namespace
