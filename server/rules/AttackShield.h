#pragma once

#include <cstdint>
#include <string_view>

namespace kvs {

// Who may not attack whom (rule book 8.1): a player in protection mode neither attacks nor is
// attacked, and nobody attacks a player in vacation mode. Pure; Fleets_Send asks it for attacks
// and piracy.
class AttackShield {
  public:
    struct Modes {
        std::int64_t protectionUntil = 0;
        std::int64_t vacationUntil = 0;
    };

    // Why the attack is refused (a form-call reason), or empty when it may fly.
    static std::string_view refusal(const Modes& attacker, const Modes& defender, std::int64_t now);
};

}  // namespace kvs
