#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvs {

class Database;

// The battle reports the report page shows. A report is named by a public id that cannot be
// guessed (32 hex digits from 16 random bytes) and shown only for its own universe and world.
class BattleReportStore {
  public:
    static constexpr std::size_t publicIdLength = 32;

    struct Report {
        std::string_view universeKey;
        int world = 0;
        int galaxy = 0, system = 0, position = 0;
        std::string_view attacker, defender, winner;
        int rounds = 0;
        std::string_view details;
    };
    struct Stored {
        std::string publicId;
        std::int64_t created = 0;
        int galaxy = 0, system = 0, position = 0;
        std::string attacker, defender, winner;
        int rounds = 0;
        std::string details;
    };

    explicit BattleReportStore(Database& db) : db_(db) {}
    // Its public id; nullopt (logged) on a failure.
    std::optional<std::string> add(const Report& report, std::int64_t now);
    // The report of that public id in the universe and world: the outer nullopt is a database
    // failure, the inner one no such report there.
    std::optional<std::optional<Stored>> find(std::string_view publicId, std::string_view universeKey,
                                              int world);

  private:
    Database& db_;
};

}  // namespace kvs
