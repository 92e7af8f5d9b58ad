#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kvs {

// The last call of each session since the server started, kept in memory to the second. The
// database writes a session's last use at most once a SessionLife::touchInterval, so that reading
// calls need not write; alone it would end a session in use up to that much early. Safe from any
// thread. Calls of sessions that have surely ended by their stored use are forgotten as it goes.
class SessionUses {
  public:
    explicit SessionUses(std::int64_t idleSeconds) : idleSeconds_(idleSeconds) {}

    void record(std::string_view token, std::int64_t now);
    // The later of `stored` (the database's) and the last call recorded for the token.
    std::int64_t lastUse(std::string_view token, std::int64_t stored) const;
    std::size_t size() const;

  private:
    const std::int64_t idleSeconds_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::int64_t> last_;
    std::int64_t nextForget_ = 0;
};

}  // namespace kvs
