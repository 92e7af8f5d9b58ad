#pragma once

#include <cstdint>
#include <optional>

#include "server/core/Reply.h"

namespace kvs {

class Database;

// Vacation mode (rule book 8.1): for 7 days the player's planets produce nothing, nobody attacks
// them and the player gives no orders. Orders are refused by the method runner (MethodRules::order);
// production stops because the planets are settled up to the end of the vacation when it starts
// (their stocks stand still until then, PlanetStatus).
class VacationMode {
  public:
    static constexpr const char* refusalText = "You are currently in vacation mode";

    explicit VacationMode(Database& db) : db_(db) {}

    // Whether the account is in vacation mode at `now`; nullopt (logged) on a database failure.
    std::optional<bool> on(std::int64_t accountId, std::int64_t now);
    // Starts it: the account's planets are brought up to `now` and stand still until `until`.
    bool start(std::int64_t accountId, std::int64_t now, std::int64_t until);
    // The refusal of an order in the method's shape.
    static Reply refusal(ErrorShape shape);

  private:
    Database& db_;
};

}  // namespace kvs
