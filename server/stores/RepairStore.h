#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kvs {

class Database;

// The repair batches of the accounts: units of one kind destroyed in one battle on one planet, which
// the owner may buy back while the batch lasts.
class RepairStore {
  public:
    struct Batch {
        std::int64_t accountId = 0;
        std::int64_t planetId = 0;
        // "ship" or "defence"
        std::string_view unitKind;
        int unitId = 0;
        std::int64_t count = 0;
        std::int64_t credits = 0;
        std::int64_t expiresAt = 0;
    };

    explicit RepairStore(Database& db) : db_(db) {}

    // A new batch created at `now`; its id, or nullopt (logged) on a database failure.
    std::optional<std::int64_t> add(const Batch& batch, std::int64_t now);

  private:
    Database& db_;
};

}  // namespace kvs
