#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kvs {

class Database;

// The premium capsules of the accounts, one count per kind (resource, speed, shield) with the day
// each kind was last granted.
class CapsuleStore {
  public:
    static constexpr int kinds = 3;

    explicit CapsuleStore(Database& db) : db_(db) {}

    // One more of each kind, at most `mostOfAKind`, for each kind not yet granted on `day`.
    bool grant(std::int64_t accountId, std::int64_t day, int mostOfAKind);
    // Whether every kind was granted on `day` (or later).
    std::optional<bool> grantedOn(std::int64_t accountId, std::int64_t day);
    // The counts of the kinds resource, speed and shield, in that order.
    std::optional<std::array<std::int64_t, kinds>> counts(std::int64_t accountId);

  private:
    Database& db_;
};

}  // namespace kvs
