#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kvs {

// One prepared SQLite statement, finalized on destruction. Parameters are numbered from 1, columns
// from 0. A failed step is logged with the database's message and answers StepResult::Error.
class Statement {
  public:
    enum class StepResult { Row, Done, Error };

    // Nullopt, logged, when the SQL does not compile.
    static std::optional<Statement> prepare(sqlite3* db, std::string_view sql);

    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view value);
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bindNull(int index);

    StepResult step();
    // Runs a statement that returns no rows; false when it failed.
    bool run() { return step() == StepResult::Done; }
    // Makes the statement ready to be bound and stepped again.
    void reset();
    // Steps through the rows, calling `row(*this)` for each; false when a step failed (logged).
    template <class Row>
    bool forEachRow(Row&& row) {
        StepResult result;
        while ((result = step()) == StepResult::Row) row(*this);
        return result == StepResult::Done;
    }
    // Whether the query returns a row; nullopt when the step failed (logged).
    std::optional<bool> hasRow() {
        StepResult result = step();
        if (result == StepResult::Error) return std::nullopt;
        return result == StepResult::Row;
    }

    std::int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;
    bool columnIsNull(int column) const;

  private:
    Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}

    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace kvs
