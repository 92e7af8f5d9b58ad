#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kvs {

class Database;

// The recycling batches of the accounts. A batch lives until its drop time; one past it is gone
// for every question below, and dropAllExpired() removes it.
class RecyclingStore {
  public:
    struct Batch {
        std::int64_t id = 0;
        std::int64_t accountId = 0;
        std::int64_t planetId = 0;
        std::int64_t scrap = 0;
        std::int64_t metal = 0, crystal = 0, gas = 0;
        std::int64_t startAt = 0, readyAt = 0, dropAt = 0;
    };

    explicit RecyclingStore(Database& db) : db_(db) {}

    // The account's batches on every planet, oldest first.
    std::optional<std::vector<Batch>> ofAccount(std::int64_t accountId, std::int64_t now);
    // The account's own batch of that id: the inner nullopt when there is none (or it is someone
    // else's, or dropped).
    std::optional<std::optional<Batch>> find(std::int64_t accountId, std::int64_t batchId, std::int64_t now);
    std::optional<std::int64_t> countOnPlanet(std::int64_t planetId, std::int64_t now);
    // Its id.
    std::optional<std::int64_t> insert(const Batch& batch);
    bool remove(std::int64_t batchId);
    // Up to `limit` batches whose drop time has come, in every world; how many it dropped.
    std::optional<int> dropAllExpired(std::int64_t now, int limit);

  private:
    Database& db_;
};

}  // namespace kvs
