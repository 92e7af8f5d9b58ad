/*
 * Turns each record into an attack and keeps the smallest remaining time found on the way. The
 * attack is added before its times are looked at, so an unreadable time costs only the countdown,
 * not the attack.
 */
#include "ui/AttacksReply.h"

#include <string>

#include "ui/AttackCountdown.h"

namespace {

// A time that is missing or no date-time reads as no time.
std::optional<std::int64_t> remainingOf(const kv::JsonValue& record)
{
    if (!record.has("forward_time") || !record.has("server_time")) return std::nullopt;
    return AttackCountdown::remaining(record["forward_time"].text(), record["server_time"].text());
}

}  // namespace

AttacksReply AttacksReply::read(const kv::JsonValue& reply)
{
    AttacksReply result;
    result.attacks.reserve(reply.count());
    for (std::size_t i = 0; i < reply.count(); ++i) {
        kv::JsonValue record = reply.at(i);
        result.attacks.emplace_back(record);
        auto remaining = remainingOf(record);
        if (!remaining) {
            ++result.unreadableTimes;
            continue;
        }
        // An arrival already past is negative and so wins over later ones.
        if (!result.closest || *remaining < *result.closest) result.closest = remaining;
    }
    return result;
}
