#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kvs {

class Database;

// The battle reports the report page shows.
class BattleReportStore {
  public:
    struct Report {
        std::string_view universeKey;
        int world = 0;
        int galaxy = 0, system = 0, position = 0;
        std::string_view attacker, defender, winner;
        int rounds = 0;
        std::string_view details;
    };
    explicit BattleReportStore(Database& db) : db_(db) {}
    // Its id.
    std::optional<std::int64_t> add(const Report& report, std::int64_t now);

  private:
    Database& db_;
};

}  // namespace kvs
