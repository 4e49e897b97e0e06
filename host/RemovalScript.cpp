// RemovalScript: the heading and the batches of the removal script.
#include "host/RemovalScript.h"

#include <array>
#include <string>
#include <vector>

#include "host/SqlSkript.h"
#include "rtl/String.h"

namespace {

// Pairs a kind with the singular and plural words used in the summary and in section headings.
struct KindNames {
  RemovalKind kind;
  const char* one;
  const char* many;
};

// This order fixes the order of both the summary and the script's sections, whatever order the
// batches have among themselves.
constexpr std::array<KindNames, 6> kKinds = {{
    {RemovalKind::View, "view", "views"},
    {RemovalKind::Procedure, "procedure", "procedures"},
    {RemovalKind::Trigger, "trigger", "triggers"},
    {RemovalKind::ForeignKey, "foreign key", "foreign keys"},
    {RemovalKind::Table, "table", "tables"},
    {RemovalKind::Function, "function", "functions"},
}};

// Counts batches, not distinct objects: two batches for one table count as two.
size_t CountOf(const PluginObjects& objects, RemovalKind kind) {
  size_t count = 0;
  for (const RemovalBatch& batch : objects.batches) count += batch.kind == kind ? 1 : 0;
  return count;
}

// Text as comment lines of at most about 100 characters, each beginning with "-- ".
std::string Comment(std::string_view text) {
  std::string lines;
  std::string line = "--";
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    // A word that would push the line past 100 characters starts a new line, unless the line still
    // holds only "--". Example: a line of 95 characters and a word of 6 give 95+1+6=102, so the
    // line is closed first. A word of more than 97 characters still stays on one overlong line.
    if (line.size() > 2 && line.size() + 1 + word.size() > 100) {
      lines += line + "\n";
      line = "--";
    }
    line += " ";
    line += word;
    // After the last word this steps past the end and the loop stops. Empty text yields just
    // "--\n".
    start = end + 1;
  }
  return lines + line + "\n";
}

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    // Gives "a", "a and b" and "a, b and c"; an empty list gives "".
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

std::string Heading(const PluginObjects& objects) {
  std::vector<std::string> tables;
  for (const RemovalBatch& batch : objects.batches)
    if (batch.kind == RemovalKind::Table) tables.push_back(batch.object);
  std::vector<std::string> attributes(objects.hostAttributes.begin(), objects.hostAttributes.end());
  std::string heading =
      "-- ostrel removal: the database objects of the plug-in PlugKorvex2Brenol (Brenol)\n--\n" +
      Comment("For an administrator to review and then run in the host's database the plug-in was installed in, "
              "when the plug-in is to leave that database: sqlcmd -S SERVER -d DATABASE -i removal.sql -b. "
              "The plug-in does not remove itself: it answers the host's uninstallation command (-7) with "
              "\"Tento plugin nepodporuje automatickou odinstalaci.\" and changes nothing.") +
      "--\n" +
      Comment("It drops " + RemovalSummary(objects) +
              ", in this order, each only where the database has it (so it may also run on a partly "
              "installed database, or again). THE TABLES GO WITH ALL THEIR DATA: " + Joined(tables) +
              ". Back the database up first.") +
      "--\n" +
      Comment("It does not remove the plug-in's registration in the host's own tables, the rows its "
              "installation wrote there: its version record (TabPluginInfo), browses (TabObecnyPrehled), "
              "browse folder (TabSoudky, TabSoudkyPoradi), commands (TabExtKom), links (TabObecnaVazba), "
              "attributes (TabUzivAtr), messages (TabExtHlasky, TabSkupinaExt) and the sizes of its editors "
              "(TabVelikostEditOkna).");
  // The attribute sentence is added only when host attributes exist.
  if (!attributes.empty())
    heading += Comment("Of these, the attributes " + Joined(attributes) +
                       " of host tables read the dropped tables: a host browse that shows one of them fails "
                       "until the attribute is removed in the host.");
  return heading;
}

}  // namespace

std::string RemovalSummary(const PluginObjects& objects) {
  std::vector<std::string> parts;
  for (const KindNames& names : kKinds) {
    const size_t count = CountOf(objects, names.kind);
    // Kinds with no batches are left out: one trigger and two tables give "1 trigger and 2
    // tables".
    if (count > 0) parts.push_back(std::to_string(count) + " " + (count == 1 ? names.one : names.many));
  }
  return Joined(parts);
}

std::string RemovalScript(const PluginObjects& objects) {
  std::string script = Heading(objects);
  for (const KindNames& names : kKinds) {
    // A kind with no batches gets no section heading either.
    if (CountOf(objects, names.kind) == 0) continue;
    script += std::string("\n-- ==== ") + names.many + " ====\n";
    for (const RemovalBatch& batch : objects.batches)
      if (batch.kind == names.kind) script += SqlSkriptBatch(FromUtf8(batch.batch));
  }
  return script;
}
