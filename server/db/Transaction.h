#pragma once

struct sqlite3;

namespace kvs {

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless commit() succeeded. Immediate, so
// a writer takes the lock up front instead of failing half-way when another connection writes.
class Transaction {
  public:
    explicit Transaction(sqlite3* db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    // False when BEGIN failed; the caller must not go on writing.
    bool active() const { return active_; }
    bool commit();

  private:
    sqlite3* db_;
    bool active_ = false;
};

}  // namespace kvs
