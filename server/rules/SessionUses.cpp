#include "server/rules/SessionUses.h"

#include "server/rules/SessionLife.h"

namespace kvs {

void SessionUses::record(std::string_view token, std::int64_t now) {
    std::lock_guard lock(mutex_);
    std::int64_t& last = last_[std::string(token)];
    if (now > last) last = now;
    // A call older than a session's idle time has ended its session, whatever the database says:
    // forgetting it changes no answer.
    if (now < nextForget_) return;
    nextForget_ = now + SessionLife::touchInterval;
    std::erase_if(last_, [&](const auto& entry) { return now - entry.second >= idleSeconds_; });
}

std::int64_t SessionUses::lastUse(std::string_view token, std::int64_t stored) const {
    std::lock_guard lock(mutex_);
    auto found = last_.find(std::string(token));
    return found != last_.end() && found->second > stored ? found->second : stored;
}

std::size_t SessionUses::size() const {
    std::lock_guard lock(mutex_);
    return last_.size();
}

}  // namespace kvs
