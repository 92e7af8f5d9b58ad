#pragma once

namespace kvs {

class Database;

// One transaction on a connection, rolled back on destruction unless commit() succeeded.
// - Read: BEGIN (deferred). Its reads see one snapshot of the database, taken at the first read,
//   and run while another connection writes (WAL).
// - Write: BEGIN IMMEDIATE. Takes the database's one write lock up front, waiting for another
//   connection's write (the busy time-out) instead of failing half-way; writes are serialised here.
// A read transaction is never turned into a write one: that can fail when another connection wrote
// since its snapshot. Code that finds it must write ends the read and begins a write transaction.
// Transactions do not nest: stores and rules never open one; the method runner (for game methods),
// a method that manages its own, or the seed does.
class Transaction {
  public:
    enum class Kind { Read, Write };

    Transaction(Database& db, Kind kind);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    // False when BEGIN failed (logged; a transaction already open on the connection included): the
    // caller must not go on.
    bool active() const { return active_; }
    bool commit();
    // Ends the transaction now, undoing its writes. Nothing when not active.
    void rollback();

  private:
    Database& db_;
    bool active_ = false;
};

}  // namespace kvs
