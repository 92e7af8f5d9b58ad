#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/JsonValue.h"
#include "shell/Attack.h"

// The incoming attacks reply ("player_attacks_fetch"): one Attack per record, and the time until
// the closest one from each record's "forward_time" (arrival) less its "server_time" (the server's
// now).
struct AttacksReply {
    std::vector<Attack> attacks;
    // Ticks (AttackCountdown) until the closest attack; empty when no record's times can be read.
    std::optional<std::int64_t> closest;
    // Records whose times could not be read: they count as attacks, but not for the countdown.
    std::size_t unreadableTimes = 0;

    // Records by position (a reply that is no list has none); a record without "de_pl_id" throws
    // kv::JsonReadError.
    static AttacksReply read(const kv::JsonValue& reply);
};
