#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kvs {

class Database;

// The queue entries (processes) of the accounts: buildings, research, upgrades, ships, defences.
class ProcessStore {
  public:
    struct Process {
        std::int64_t id = 0;
        std::int64_t itemId = 0;
        std::int64_t planetId = 0;
        std::int64_t level = 0;
        std::int64_t count = 0;
        std::int64_t startAt = 0;
        std::int64_t endAt = 0;
    };

    explicit ProcessStore(Database& db) : db_(db) {}

    // The account's processes of a kind by start time, of one planet or (planetId 0) of all.
    std::optional<std::vector<Process>> queue(std::int64_t accountId, std::string_view kind,
                                              std::int64_t planetId);

  private:
    Database& db_;
};

}  // namespace kvs
