// What a screen reader reads of the plug-in's windows: every control a person sees has a name
// through the system's accessibility interface (oleacc, as screen readers ask a window for its
// client area's object), and it is the name the form means. A field (edit, memo, combo box) is
// named by the caption of its label, also when it has a button and stands in a frame of its own;
// the "…" button of an edit by the field's label followed by "…"; buttons, check boxes and labels
// by their captions, a tool button that shows only a picture by its hint. About (with both its
// pages) and the document editor of a series that shows every input are read whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/plgObjekt.h"
#include "host/ScriptedSession.h"
#include "rtl/String.h"
#include "win32/driver/DesktopReadings.h"
#include "win32/driver/FixtureCommand.h"
#include "win32/driver/ShownWindows.h"

namespace {

using ::testing::IsEmpty;

const std::filesystem::path kFixtures = std::filesystem::path(BRENOL_SOURCE_DIR) / "tests/host/win32/driver/fixtures";

// What a screen reader reads, by "control" or "control/part", gathered whenever asked (a page shown
// later adds its controls).
class Reader {
 public:
  void Read(const win32driver::Win32Driver& driver, const std::u16string& form) {
    for (ReadName& read : AccessibleNames(driver, form)) {
      const std::string key = ToUtf8(read.control) + (read.part.empty() ? "" : "/" + ToUtf8(read.part));
      names[key] = std::move(read);
    }
  }
  std::string All() const {
    std::string all;
    for (const auto& [key, read] : names)
      all += key + " (" + ToUtf8(read.kind) + "): " + (read.object ? "\"" + ToUtf8(read.name) + "\"" : "no object") + "\n";
    return all;
  }
  std::map<std::string, ReadName> names;
};

std::string Name(const Reader& reader, const std::string& key) {
  const auto found = reader.names.find(key);
  return found == reader.names.end() ? "(not read)" : ToUtf8(found->second.name);
}

// The label's caption as a button's field name: without its closing colon.
std::u16string BezDvojtecky(std::u16string text) {
  while (!text.empty() && (text.back() == u':' || text.back() == u' ')) text.pop_back();
  return text;
}

// What no window may read as: nothing where a person works or reads, a bare glyph for a button,
// another name than its label for a labelled field, or for an edit's button another than the
// field's label followed by "…".
std::vector<std::string> Unnamed(const Reader& reader) {
  std::vector<std::string> wrong;
  for (const auto& [key, read] : reader.names) {
    const bool worked = read.kind == u"edit" || read.kind == u"memo" || read.kind == u"combo" || read.kind == u"button" ||
                        read.kind == u"check" || read.kind == u"list" || read.kind == u"tree";
    const std::string said = "\"" + ToUtf8(read.name) + "\"";
    if (!read.object) {
      wrong.push_back(key + ": no accessible object");
    } else if ((worked || read.kind == u"label") && read.name.empty()) {
      wrong.push_back(key + ": no name");
    } else if (read.name == u"\u2026" || read.name == u"\u25BC") {
      wrong.push_back(key + ": named only " + said);
    } else if (!read.label.empty() && read.part == u"button" && read.name != BezDvojtecky(read.label) + u"\u2026") {
      wrong.push_back(key + ": " + said + ", not its field's label followed by \"...\"");
    } else if (!read.label.empty() && read.part != u"button" && read.kind != u"label" && read.name != read.label) {
      wrong.push_back(key + ": " + said + ", not its label \"" + ToUtf8(read.label) + "\"");
    }
  }
  return wrong;
}

TEST(CteckaObrazovky, EveryControlOfAboutHasItsName) {
  const ComForThread com;
  ShownWindows windows("key Alt+2\nkey Alt+1\nclick bOK\n");
  Reader reader;
  windows.onShown = [&](const std::u16string& form) { reader.Read(windows.Driver(), form); };
  windows.onPlayed = [&](const std::string&) { reader.Read(windows.Driver(), u"TfrmAbout"); };
  ScriptedSession host;
  host.OnQueryContaining(u"FROM TabPluginInfo").Returns({u"VerzePluginu", u""}, {{Variant(u"020020250301"), Variant(1)}});
  String chyba;
  EXPECT_EQ(RunPluginCommand(host, plgPrehledSpravyPluginu, plgPrikazOProgramu, chyba), S_OK) << ToUtf8(chyba);
  ASSERT_FALSE(reader.names.empty());
  EXPECT_THAT(Unnamed(reader), IsEmpty()) << reader.All();
  // The information list has no label of its own: the page it fills names it.
  EXPECT_EQ(Name(reader, "LV_Info"), "1 - Základní informace");
  EXPECT_EQ(Name(reader, "bCopy"), "Kopírovat");
}

TEST(CteckaObrazovky, EveryControlOfTheDocumentEditorHasItsName) {
  const ComForThread com;
  ShownWindows windows("click ButtonStorno\n");
  Reader reader;
  windows.onShown = [&](const std::u16string& form) { reader.Read(windows.Driver(), form); };
  FixtureCommand command(kFixtures / "doklad-vsechny-vstupy.fix");
  EXPECT_EQ(command.Run(100002, 71), S_OK) << ToUtf8(command.Error());
  ASSERT_FALSE(reader.names.empty());
  EXPECT_THAT(Unnamed(reader), IsEmpty()) << reader.All();
  // The employee's number: a field with a "…" button in a frame of its own.
  EXPECT_EQ(Name(reader, "cbCisloZam"), "Číslo:");
  EXPECT_EQ(Name(reader, "cbCisloZam/edit"), "Číslo:");
  EXPECT_EQ(Name(reader, "cbCisloZam/button"), "Číslo…");
  EXPECT_EQ(Name(reader, "edRada"), "Řada:");
  EXPECT_EQ(Name(reader, "mePoznamka"), "Poznámka:");
  EXPECT_EQ(Name(reader, "gbZamestnanec"), "Zaměstnanec");
  // The navigation buttons show pictures only.
  EXPECT_EQ(Name(reader, "TBPrior"), "<-- (Ctrl+PgUp)");
  EXPECT_EQ(Name(reader, "TBNext"), "--> (Ctrl+PgDn)");
  EXPECT_EQ(Name(reader, "ButtonOK"), "OK");
}

}  // namespace
