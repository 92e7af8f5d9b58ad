#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvs {

class Database;

// Login sessions. A token is 32 random bytes in hex; the database keeps only its BLAKE2b hash, so a
// copy of the file does not hand out live sessions. Each session records when it was last used;
// rules/SessionLife says when that ends it.
class SessionStore {
  public:
    explicit SessionStore(Database& db) : db_(db) {}

    // A new token for the account, created (and used) at `now`, or nullopt (logged) when it cannot be
    // stored.
    std::optional<std::string> create(std::int64_t accountId, std::int64_t now);
    struct Account {
        std::int64_t id = 0;
        int world = 0;
        // When the session was last used.
        std::int64_t lastUsed = 0;
    };
    // The account of a token and the world it plays in, when the token is known and its account plays
    // in this universe and world; world 0 accepts any world of the universe.
    std::optional<Account> accountFor(std::string_view token, std::string_view universeKey, int world);
    bool touch(std::string_view token, std::int64_t now);
    // Deletes up to `limit` of the sessions last used at or before `cutoff`; how many it deleted.
    std::optional<int> removeUnusedSince(std::int64_t cutoff, int limit);

    static constexpr std::size_t tokenLength = 64;

  private:
    static std::string tokenHash(std::string_view token);

    Database& db_;
};

}  // namespace kvs
