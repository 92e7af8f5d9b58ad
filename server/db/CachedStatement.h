#pragma once

#include <utility>

#include "server/db/Statement.h"

namespace kvs {

// A statement borrowed from the database's cache for one use: reset (bindings cleared) when the
// borrow ends, so a half-read query never keeps a read snapshot open between requests.
class CachedStatement {
  public:
    // `borrowed` is the cache's in-use mark of the statement, cleared when the borrow ends.
    CachedStatement(Statement* statement, bool* borrowed) : statement_(statement), borrowed_(borrowed) {}
    CachedStatement(CachedStatement&& other) noexcept
        : statement_(std::exchange(other.statement_, nullptr)),
          borrowed_(std::exchange(other.borrowed_, nullptr)) {}
    CachedStatement& operator=(CachedStatement&&) = delete;
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;
    ~CachedStatement() {
        if (statement_) statement_->reset();
        if (borrowed_) *borrowed_ = false;
    }

    // False when the SQL did not compile or the statement is already borrowed (both logged by the cache).
    explicit operator bool() const { return statement_ != nullptr; }
    Statement* operator->() const { return statement_; }
    Statement& operator*() const { return *statement_; }

  private:
    Statement* statement_;
    bool* borrowed_;
};

}  // namespace kvs
