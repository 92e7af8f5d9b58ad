#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/db/CachedStatement.h"
#include "server/db/Statement.h"

struct sqlite3;

namespace kvs {

// The demo universe's one SQLite file: WAL journal, a busy time-out (another connection to the same
// file waits instead of failing), foreign keys on, the schema brought up to date on open.
// One connection; the caller serialises its use (DemoServer handles one API request at a time).
class Database {
  public:
    // Null, with the reason logged, when the file cannot be opened or its schema not updated.
    static std::unique_ptr<Database> open(const std::string& path);

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    sqlite3* handle() const { return db_; }
    std::optional<Statement> prepare(std::string_view sql) const { return Statement::prepare(db_, sql); }
    // The statement for `sql`, prepared on first use and kept for the connection's life, so a request
    // pays for parsing only once. One borrow at a time per statement: a second borrow of the same SQL
    // while the first is alive fails (logged) instead of resetting the first one's rows. Not for use
    // from two threads at once, like the connection itself.
    CachedStatement cached(std::string_view sql);

  private:
    explicit Database(sqlite3* db) : db_(db) {}
    bool configure();

    sqlite3* db_;
    struct CacheEntry {
        Statement statement;
        bool borrowed = false;
    };
    std::map<std::string, CacheEntry, std::less<>> cache_;
};

}  // namespace kvs
