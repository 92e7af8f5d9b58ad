#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvs {

class Database;

// The repair batches of the accounts: units of one kind destroyed in one battle on one planet.
// A batch lives until it expires; one past that is gone for every question below, and
// removeAllExpired() removes it.
class RepairStore {
  public:
    // The kinds of units a batch holds.
    static constexpr const char* ship = "ship";
    static constexpr const char* defence = "defence";

    struct Batch {
        std::int64_t id = 0;
        std::int64_t accountId = 0;
        std::int64_t planetId = 0;
        std::string unitKind;
        int unitId = 0;
        std::int64_t count = 0;
        std::int64_t credits = 0;
        std::int64_t created = 0;
        std::int64_t expiresAt = 0;
    };

    explicit RepairStore(Database& db) : db_(db) {}

    // The account's batches on one of its planets, oldest first.
    std::optional<std::vector<Batch>> ofPlanet(std::int64_t accountId, std::int64_t planetId,
                                               std::int64_t now);
    // The account's own live batch of that id: the inner nullopt when there is none.
    std::optional<std::optional<Batch>> find(std::int64_t accountId, std::int64_t batchId, std::int64_t now);
    std::optional<std::int64_t> insert(const Batch& batch);
    bool remove(std::int64_t batchId);
    // Up to `limit` batches past their expiry, in every world; how many it removed.
    std::optional<int> removeAllExpired(std::int64_t now, int limit);

  private:
    Database& db_;
};

}  // namespace kvs
