#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>

#include "server/core/Reply.h"
#include "server/core/RequestParams.h"
#include "server/core/Universe.h"

namespace kvs {

class Database;

// What a game method handler gets. The dispatcher has already checked the universe, the world and,
// for methods that need one, the session, and has settled the game up to `now`; handlers check
// everything else (every id against its owner).
struct MethodContext {
    const Universe& universe;
    // The checked world_id; 0 only for a method registered with world = false and called without one.
    int world = 0;
    const RequestParams& params;
    Database& db;
    // The logged-in account; 0 for a method registered with session = false.
    std::int64_t accountId = 0;
    // The request's time, read once from the server's clock (seconds since 1970, UTC).
    std::int64_t now = 0;
    ErrorShape errors = ErrorShape::Order;
    // The lock that serialises database use; null when the caller holds none.
    std::unique_lock<std::mutex>* lock = nullptr;

    // A refusal of a malformed request in this method's shape.
    Reply malformed(std::string_view message) const { return Reply::malformed(errors, message); }

    // Runs slow work that touches no database (password hashing) without holding the lock, so other
    // requests go on meanwhile. `work` must not use `db`.
    template <class Work>
    auto unlocked(Work&& work) {
        struct Relock {
            std::unique_lock<std::mutex>* lock;
            ~Relock() {
                if (lock) lock->lock();
            }
        };
        if (lock) lock->unlock();
        Relock relock{lock};
        return work();
    }
};

}  // namespace kvs
