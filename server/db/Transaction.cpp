#include "server/db/Transaction.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace kvs {

namespace {

bool execute(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    spdlog::error("database: {} failed: {}", sql, sqlite3_errmsg(db));
    return false;
}

}  // namespace

Transaction::Transaction(sqlite3* db) : db_(db) { active_ = execute(db_, "BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (active_) execute(db_, "ROLLBACK");
}

bool Transaction::commit() {
    if (!active_) return false;
    if (!execute(db_, "COMMIT")) return false;
    active_ = false;
    return true;
}

}  // namespace kvs
