#pragma once

#include <cstdint>
#include <optional>

namespace kvs {

class Database;

// The research levels of the accounts.
class ScienceStore {
  public:
    explicit ScienceStore(Database& db) : db_(db) {}

    // The account's level of a science, 0 when never researched; nullopt on a database failure.
    std::optional<int> level(std::int64_t accountId, int scienceId);

  private:
    Database& db_;
};

}  // namespace kvs
