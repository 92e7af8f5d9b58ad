#pragma once

#include <cstdint>
#include <optional>

namespace kvs {

class Database;

// The premium capsules a player earns by playing (rule book 2, Premium_Capsules_Fetch): one of each
// kind at the first authorised request of each calendar day (UTC), up to a limit per kind.
class DailyCapsules {
  public:
    explicit DailyCapsules(Database& db) : db_(db) {}

    // Whether the account has not had today's capsules yet; nullopt (logged) on a database failure.
    std::optional<bool> due(std::int64_t accountId, std::int64_t now);
    // Grants today's capsules unless the account already had them; false (logged) on a database failure.
    bool grant(std::int64_t accountId, std::int64_t now);

    static constexpr int mostOfAKind = 10;
    static constexpr std::int64_t secondsPerDay = 86400;

  private:
    Database& db_;
};

}  // namespace kvs
