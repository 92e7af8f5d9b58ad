#pragma once

struct sqlite3;

namespace kvs {

class Database;

// The database layout as a list of steps; a database records in schema_version how many steps it
// has, and apply() runs the ones it lacks. A later table is one more step at the end of the list in
// Schema.cpp; steps already shipped are never edited.
class Schema {
  public:
    // The version a fully updated database has: the number of steps.
    static int latestVersion();
    // Brings the database up to latestVersion(), each step in its own transaction, with foreign keys
    // off while it runs and checked before it commits.
    static bool apply(Database& db);
    // The version the database records, or -1 when it cannot be read.
    static int currentVersion(sqlite3* db);
};

}  // namespace kvs
