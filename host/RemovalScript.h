// RemovalScript: the script that "ostrel removal" writes for an administrator to review and run:
// the batches that drop the plug-in's own objects from a database, the host's uninstallation
// command not being one the plug-in supports (it answers it with a message only).
//
// The batches come from the plug-in's definitions (installer/plgOdstraneni.h), kept here as
// generated data (OstrelOdstraneni.cpp, which a test keeps equal to the definitions): the host
// program does not link the plug-in's code. The script is a SQL Server script as SqlSkript writes
// them, behind a heading of comments that says what it drops (the tables with their data), in
// which order, and what it leaves: the plug-in's registration in the host's own tables.
#pragma once

#include <span>
#include <string>
#include <string_view>

// The kinds of objects, in the order the script drops them.
enum class RemovalKind { View, Procedure, Trigger, ForeignKey, Table, Function };

struct RemovalBatch {
  RemovalKind kind;
  const char* object;  // the object as the batch names it (UTF-8)
  const char* batch;   // one batch (UTF-8)
};

// The plug-in's objects (generated: OstrelOdstraneni.cpp).
struct PluginObjects {
  std::span<const RemovalBatch> batches;       // in the order they run
  std::span<const char* const> hostAttributes;  // "Table.Name" of attributes registered on host tables
};
extern const PluginObjects kPluginObjects;

// The whole script in UTF-8, without the byte-order mark the file begins with (kSqlSkriptBom).
// Throws ESqlSkript for a batch a script cannot carry as it stands.
std::string RemovalScript(const PluginObjects& objects);

// "11 views, 3 procedures, 1 trigger, 2 foreign keys, 5 tables": what the batches drop.
std::string RemovalSummary(const PluginObjects& objects);
