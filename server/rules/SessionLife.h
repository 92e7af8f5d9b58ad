#pragma once

#include <cstdint>

namespace kvs {

// How long a login session lives (rule book 1.2): until it has gone unused for the server's
// session idle time. A session's last use is written at most once a minute, so that reading
// requests need not write.
class SessionLife {
  public:
    explicit SessionLife(std::int64_t idleSeconds) : idleSeconds_(idleSeconds) {}

    bool ended(std::int64_t lastUsed, std::int64_t now) const { return now - lastUsed >= idleSeconds_; }
    bool touchDue(std::int64_t lastUsed, std::int64_t now) const { return now - lastUsed >= touchInterval; }
    // Sessions last used at or before this have ended.
    std::int64_t cutoff(std::int64_t now) const { return now - idleSeconds_; }

    static constexpr std::int64_t touchInterval = 60;

  private:
    std::int64_t idleSeconds_;
};

}  // namespace kvs
