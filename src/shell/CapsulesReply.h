#pragma once

#include "platform/JsonValue.h"

// The premium capsules reply ("Premium_Capsules_Fetch"): whole numbers, as numbers or numeric
// texts, whose sum is the player's capsule count.
class CapsulesReply {
public:
    // The sum of the elements by position; it stops at the ends of the range of long long rather
    // than wrapping. An element that is no whole number throws kv::JsonReadError.
    static long long sum(const kv::JsonValue& reply);
};
