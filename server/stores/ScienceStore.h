#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace kvs {

class Database;

// The research and ship upgrade levels of the accounts.
class ScienceStore {
  public:
    explicit ScienceStore(Database& db) : db_(db) {}

    // The account's level of a science, 0 when never researched; nullopt on a database failure.
    std::optional<int> level(std::int64_t accountId, int scienceId);
    // Every level the account has researched, by science id (absent: 0).
    std::optional<std::map<int, int>> levels(std::int64_t accountId);
    // The account's ship upgrade levels, by ship id (absent: 0).
    std::optional<std::map<int, int>> upgradeLevels(std::int64_t accountId);

  private:
    Database& db_;
};

}  // namespace kvs
