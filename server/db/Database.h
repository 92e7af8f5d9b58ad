#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/db/CachedStatement.h"
#include "server/db/Statement.h"

struct sqlite3;

namespace kvs {

// One connection to the demo universe's SQLite file: WAL journal (readers never wait for the
// writer), a busy time-out (a writer waits for another connection's write instead of failing),
// foreign keys on. A connection belongs to one thread at a time; each worker has its own
// (Connections), so requests read in parallel and the database serialises their writes.
class Database {
  public:
    // A connection with the schema brought up to date; null, with the reason logged, when the file
    // cannot be opened or its schema not updated.
    static std::unique_ptr<Database> open(const std::string& path);
    // A further connection to a file whose schema open() has brought up to date.
    static std::unique_ptr<Database> connect(const std::string& path);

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

    // Counts the statements this connection starts from now on (for tests that check how many
    // queries a method runs).
    void countStatements();
    std::uint64_t statementsStarted() const { return statementsStarted_; }
    // The virtual machine steps the connection's statements have run so far: how much work queries
    // did, for tests that check a question costs the same however many rows a table holds.
    std::uint64_t stepsRun() const;

  private:
    explicit Database(sqlite3* db) : db_(db) {}
    static std::unique_ptr<Database> openFile(const std::string& path);
    bool configure();
    bool useWal();

    sqlite3* db_;
    struct CacheEntry {
        Statement statement;
        bool borrowed = false;
    };
    std::map<std::string, CacheEntry, std::less<>> cache_;
    std::uint64_t statementsStarted_ = 0;
    // When the current wait for another connection's write began.
    std::chrono::steady_clock::time_point busySince_;
};

}  // namespace kvs
