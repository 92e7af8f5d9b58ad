#pragma once

#include <cstdint>

namespace kvs {

// How long a login session lives (rule book 1.2): until it has gone unused for the server's
// session idle time since its last call. The database writes a session's last use at most once a
// minute, so that reading requests need not write; the calls in between are kept in memory
// (SessionUses), and ended() is asked with the later of the two.
class SessionLife {
  public:
    explicit SessionLife(std::int64_t idleSeconds) : idleSeconds_(idleSeconds) {}

    bool ended(std::int64_t lastUsed, std::int64_t now) const { return now - lastUsed >= idleSeconds_; }
    // Whether the database's last use (`storedUse`) is to be written anew.
    bool touchDue(std::int64_t storedUse, std::int64_t now) const { return now - storedUse >= touchInterval; }
    // Sessions whose stored use is at or before this have ended: their last call came less than a
    // touchInterval after it.
    std::int64_t cutoff(std::int64_t now) const { return now - idleSeconds_ - touchInterval; }

    static constexpr std::int64_t touchInterval = 60;

  private:
    std::int64_t idleSeconds_;
};

}  // namespace kvs
