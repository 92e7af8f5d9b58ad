#pragma once

#include <cstdint>

#include "server/RequestParams.h"
#include "server/Universe.h"

namespace kvs {

class Database;

// What a game method handler gets. The dispatcher has already checked the universe, the world and,
// for methods that need one, the session; handlers check everything else (every id against its owner).
struct MethodContext {
    const Universe& universe;
    // The checked world_id; 0 only for a method registered with world = false and called without one.
    int world = 0;
    const RequestParams& params;
    Database& db;
    // The logged-in account; 0 for a method registered with session = false.
    std::int64_t accountId = 0;
};

}  // namespace kvs
