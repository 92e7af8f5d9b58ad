/*
 * Opens, commits and rolls back through the connection's cached statements, with active_ recording
 * whether this object still has a transaction to end.
 */
#include "server/db/Transaction.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "server/db/Database.h"

namespace kvs {

namespace {

bool execute(Database& db, const char* sql) {
    auto statement = db.cached(sql);
    return statement && statement->run();
}

}  // namespace

Transaction::Transaction(Database& db, Kind kind) : db_(db) {
    if (sqlite3_get_autocommit(db_.handle()) == 0) {
        spdlog::error("database: a transaction is already open on this connection");
        // active_ stays false, so the destructor leaves the transaction that was already open
        // alone.
        return;
    }
    active_ = execute(db_, kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() { rollback(); }

bool Transaction::commit() {
    if (!active_) return false;
    if (!execute(db_, "COMMIT")) {
        // A COMMIT refused as busy leaves the transaction open, so it is ended here while active_
        // is still true.
        rollback();
        return false;
    }
    active_ = false;
    return true;
}

void Transaction::rollback() {
    if (!active_) return;
    active_ = false;
    // A failed statement may have ended the transaction already.
    if (sqlite3_get_autocommit(db_.handle()) == 0) execute(db_, "ROLLBACK");
}

}  // namespace kvs
