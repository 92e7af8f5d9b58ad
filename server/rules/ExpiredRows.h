#pragma once

#include <cstdint>

namespace kvs {

class Database;
class SessionLife;
class SweepSchedule;

// Rows whose time is over leave the database even where nobody asks for them again: the ended
// sessions of every world (lapsed recycling and repair batches are events of the settlement, which
// every request asks about). They go cheaply (indexed deletes of a bounded number of rows), lazily
// (in a write transaction that runs anyway) and at most once a minute (SweepSchedule).
class ExpiredRows {
  public:
    explicit ExpiredRows(Database& db) : db_(db) {}

    // Sweeps when the schedule says it is due, in the write transaction the caller holds; false
    // (logged) on a database failure, and the caller then rolls back. A sweep that had more rows of
    // a kind than it takes leaves the rest to the next writing request, not to the next minute.
    bool sweepIfDue(SweepSchedule& schedule, const SessionLife& sessions, std::int64_t now);

    // At most this many rows of each kind go in one sweep (and in one settlement), so that the request that
    // finds a long backlog (a server that stood still, a burst of logins) stays quick.
    static constexpr int rowsPerSweep = 500;

  private:
    Database& db_;
};

}  // namespace kvs
