#pragma once

#include <optional>

#include "platform/JsonValue.h"

// The credits reply of "Dev_IAP" (action "credits"): the balance in "credits".
class CreditsReply {
public:
    // None when the reply's JSON text holds "null" (a reply the label leaves alone); a missing
    // balance, or one that is no whole number, throws kv::JsonReadError.
    static std::optional<long long> read(const kv::JsonValue& reply);
};
