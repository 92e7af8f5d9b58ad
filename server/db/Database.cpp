#include "server/db/Database.h"

#include <chrono>
#include <mutex>
#include <thread>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "server/db/Schema.h"

namespace kvs {

namespace {

// How long a writer waits for another connection's write before it gives up.
constexpr std::chrono::milliseconds busyTimeout{5000};

// SQLite's own busy time-out sleeps up to 100 ms between tries, so when many requests write at once
// some wait far longer than the writes ahead of them take. This one tries again within a millisecond.
int waitForTheWriter(void* context, int attempt) {
    auto& since = *static_cast<std::chrono::steady_clock::time_point*>(context);
    auto now = std::chrono::steady_clock::now();
    if (attempt == 0) since = now;
    if (now - since >= busyTimeout) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(attempt < 8 ? 50 << (attempt / 2) : 1000));
    return 1;
}

// SQLite counts every allocation under one global mutex unless told not to; with a connection per
// worker that mutex was where parallel requests waited. It can only be switched off before the
// library starts, so the first connection of the process does it.
void withoutMemoryStatistics() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK)
            spdlog::debug("database: SQLite was started elsewhere, its memory statistics stay on");
    });
}

}  // namespace

std::unique_ptr<Database> Database::openFile(const std::string& path) {
    withoutMemoryStatistics();
    sqlite3* db = nullptr;
    // No mutex of SQLite's own: a connection is used by one thread at a time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        spdlog::error("database: cannot open {}: {}", path, db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<Database> database(new Database(db));
    if (!database->configure()) {
        spdlog::error("database: {} is not usable", path);
        return nullptr;
    }
    return database;
}

std::unique_ptr<Database> Database::open(const std::string& path) {
    auto database = openFile(path);
    // The journal mode is kept in the file: the first connection sets it, the others find it.
    if (database && (!database->useWal() || !Schema::apply(*database))) {
        spdlog::error("database: the schema of {} cannot be brought up to date", path);
        return nullptr;
    }
    return database;
}

std::unique_ptr<Database> Database::connect(const std::string& path) { return openFile(path); }

void Database::countStatements() {
    sqlite3_trace_v2(
        db_, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void*) {
            ++static_cast<Database*>(context)->statementsStarted_;
            return 0;
        },
        this);
}

std::uint64_t Database::stepsRun() const {
    std::uint64_t steps = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s))
        steps += static_cast<std::uint64_t>(sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 0));
    return steps;
}

Database::~Database() {
    // Every statement must be finalized before the connection closes.
    cache_.clear();
    sqlite3_close(db_);
}

CachedStatement Database::cached(std::string_view sql) {
    auto found = cache_.find(sql);
    if (found == cache_.end()) {
        auto statement = prepare(sql);
        if (!statement) return CachedStatement(nullptr, nullptr);
        found = cache_.emplace(std::string(sql), CacheEntry{std::move(*statement)}).first;
    }
    CacheEntry& entry = found->second;
    if (entry.borrowed) {
        spdlog::error("database: \"{}\" is already in use", sql);
        return CachedStatement(nullptr, nullptr);
    }
    entry.borrowed = true;
    return CachedStatement(&entry.statement, &entry.borrowed);
}

bool Database::useWal() {
    auto journal = prepare("PRAGMA journal_mode = WAL");
    if (!journal || journal->step() != Statement::StepResult::Row || journal->columnText(0) != "wal") {
        spdlog::error("database: WAL journal mode is not available");
        return false;
    }
    return true;
}

bool Database::configure() {
    sqlite3_busy_handler(db_, &waitForTheWriter, &busySince_);
    auto foreignKeys = prepare("PRAGMA foreign_keys = ON");
    // WAL keeps the file consistent with NORMAL; only the last commits can be lost on a power cut.
    auto synchronous = prepare("PRAGMA synchronous = NORMAL");
    // Every worker has a connection: a small page cache each keeps their sum bounded.
    auto cache = prepare("PRAGMA cache_size = -1024");
    return foreignKeys && foreignKeys->run() && synchronous && synchronous->run() && cache && cache->run();
}

}  // namespace kvs
