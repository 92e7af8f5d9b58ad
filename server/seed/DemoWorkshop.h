#pragma once

#include <cstdint>

namespace kvs {

class Database;

// The demo player's scrap and repair dock at its first start: scrap on the homeworld (whose
// Recycling Plant comes with the estate), one recycling batch ready to collect and one still
// running, and repair batches on two planets from the last defence of the homeworld. Runs inside
// the caller's transaction, after DemoEstate.
class DemoWorkshop {
  public:
    // False (logged) on a database failure.
    static bool build(Database& db, std::int64_t accountId, std::int64_t now);

    static constexpr double homeScrap = 4800;
};

}  // namespace kvs
