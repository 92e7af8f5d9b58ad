#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kvs {

class Database;

// The premium capsules of the accounts (rule book 2, Premium_Capsules_Fetch): one of each kind on
// the first authorised request of each calendar day (UTC), up to a limit per kind.
class CapsuleStore {
  public:
    explicit CapsuleStore(Database& db) : db_(db) {}

    // Grants today's capsules unless the account already had them; false (logged) on a database failure.
    bool grantDaily(std::int64_t accountId, std::int64_t now);
    // The counts of the kinds resource, speed and shield, in that order.
    std::optional<std::array<std::int64_t, 3>> counts(std::int64_t accountId);

    static constexpr int kinds = 3;
    static constexpr int mostOfAKind = 10;
    static constexpr std::int64_t secondsPerDay = 86400;

  private:
    Database& db_;
};

}  // namespace kvs
