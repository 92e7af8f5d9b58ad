#pragma once

#include <cstdint>
#include <string_view>

#include "server/core/Reply.h"
#include "server/core/RequestOrigin.h"
#include "server/core/RequestParams.h"
#include "server/core/Universe.h"
#include "server/methods/Services.h"

namespace kvs {

class Database;

// What a game method handler gets. The runner has already checked the universe, the world and,
// for methods that need one, the session, has settled the game up to `now` and has opened the
// transaction the method declared (MethodRules::access); handlers check everything else (every id
// against its owner) and go through the stores.
struct MethodContext {
    const Universe& universe;
    // The checked world_id; 0 only for a method registered with world = false and called without one.
    int world = 0;
    const RequestParams& params;
    // The calling thread's own connection.
    Database& db;
    // The logged-in account; 0 for a method registered with session = false.
    std::int64_t accountId = 0;
    // The request's time, read once from the server's clock (seconds since 1970, UTC).
    std::int64_t now = 0;
    ErrorShape errors = ErrorShape::Order;
    const Services& services;
    RequestOrigin origin{};

    // A refusal of a malformed request in this method's shape.
    Reply malformed(std::string_view message) const { return Reply::malformed(errors, message); }
};

}  // namespace kvs
