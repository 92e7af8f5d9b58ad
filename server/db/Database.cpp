#include "server/db/Database.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "server/db/Schema.h"

namespace kvs {

namespace {

constexpr int busyTimeoutMs = 5000;

}  // namespace

std::unique_ptr<Database> Database::open(const std::string& path) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        spdlog::error("database: cannot open {}: {}", path, db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<Database> database(new Database(db));
    if (!database->configure() || !Schema::apply(db)) {
        spdlog::error("database: {} is not usable", path);
        return nullptr;
    }
    return database;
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

bool Database::configure() {
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    auto journal = prepare("PRAGMA journal_mode = WAL");
    if (!journal || journal->step() != Statement::StepResult::Row || journal->columnText(0) != "wal") {
        spdlog::error("database: WAL journal mode is not available");
        return false;
    }
    auto foreignKeys = prepare("PRAGMA foreign_keys = ON");
    // WAL keeps the file consistent with NORMAL; only the last commits can be lost on a power cut.
    auto synchronous = prepare("PRAGMA synchronous = NORMAL");
    return foreignKeys && foreignKeys->run() && synchronous && synchronous->run();
}

}  // namespace kvs
