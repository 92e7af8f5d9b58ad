#include "server/rules/AttackShield.h"

namespace kvs {

std::string_view AttackShield::refusal(const Modes& attacker, const Modes& defender, std::int64_t now) {
    // The client recognises this one and tells the player in its own words.
    if (attacker.protectionUntil > now) return "You are currently in protection mode";
    if (defender.vacationUntil > now) return "This player is in vacation mode.";
    if (defender.protectionUntil > now) return "This player is protected from attacks.";
    return {};
}

}  // namespace kvs
