#pragma once

#include <cstdint>

namespace kvs {

class Database;
class SessionLife;
class SweepSchedule;

// Rows whose time is over leave the database even where nobody asks for them again: ended sessions,
// recycling batches left a day after they were ready, repair batches past their 72 hours, in every
// world. The settlement removes a world's batches when a request of that world comes; this catches
// the rest, cheaply (a few indexed deletes), lazily (in a write transaction that runs anyway) and at
// most once a minute (SweepSchedule).
class ExpiredRows {
  public:
    explicit ExpiredRows(Database& db) : db_(db) {}

    // Sweeps when the schedule says it is due, in the write transaction the caller holds; false
    // (logged) on a database failure, and the caller then rolls back.
    bool sweepIfDue(SweepSchedule& schedule, const SessionLife& sessions, std::int64_t now);

  private:
    Database& db_;
};

}  // namespace kvs
