/*
 * Wraps one SQLite statement from compiling to cleanup. A caller gets it from prepare(), binds
 * values, steps through rows and reads columns of the current row, then calls reset() before
 * binding again. The object owns the statement handle and only borrows the connection, which it
 * uses for error messages.
 */
#include "server/db/Statement.h"

#include <utility>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace kvs {

std::optional<Statement> Statement::prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        spdlog::error("database: cannot prepare \"{}\": {}", sql, sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    return Statement(db, statement);
}

// The source is left with null handles, so its destructor finalizes nothing.
Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this check, a self-move would finalize the statement and then keep the dead pointer.
    if (this != &other) {
        sqlite3_finalize(statement_);
        db_ = std::exchange(other.db_, nullptr);
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

Statement& Statement::bind(int index, double value) {
    sqlite3_bind_double(statement_, index, value);
    return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
    // A default string_view has no data; SQLite would take that for NULL, not for an empty text.
    const char* text = value.data() ? value.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view may end before step().
    sqlite3_bind_text(statement_, index, text, static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindNull(int index) {
    sqlite3_bind_null(statement_, index);
    return *this;
}

Statement::StepResult Statement::step() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return StepResult::Row;
    if (result == SQLITE_DONE) return StepResult::Done;
    spdlog::error("database: \"{}\" failed: {}", sqlite3_sql(statement_), sqlite3_errmsg(db_));
    return StepResult::Error;
}

// sqlite3_reset() alone keeps the old bindings. Clearing them makes a parameter that is not bound
// again NULL instead of a value from the previous run.
void Statement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::columnInt(int column) const { return sqlite3_column_int64(statement_, column); }

double Statement::columnDouble(int column) const { return sqlite3_column_double(statement_, column); }

std::string Statement::columnText(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    // SQL NULL and empty text both come back as an empty string; columnIsNull() tells them apart.
    if (!text) return {};
    // The byte count is asked for after the text, since the conversion to text can change it.
    // Passing it also keeps embedded zero bytes.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool Statement::columnIsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

}  // namespace kvs
