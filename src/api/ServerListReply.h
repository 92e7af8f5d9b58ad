#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/JsonValue.h"

// The portal's server list: which universes there are and their world numbers.
class ServerListReply {
public:
    struct Universe {
        std::string key;  // lower case
        std::vector<std::string> worlds;
        bool operator==(const Universe&) const = default;
    };

    // One entry per universe of "universe_list" that has a "world_list", in reply order, each
    // world in its text form. A reply without "universe_list" throws kv::JsonReadError.
    static std::vector<Universe> read(const kv::JsonValue& reply);
};
