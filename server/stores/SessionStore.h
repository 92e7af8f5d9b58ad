#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvs {

class Database;

// Login sessions. A token is 32 random bytes in hex; the database keeps only its BLAKE2b hash, so a
// copy of the file does not hand out live sessions. Tokens do not expire while the server runs.
class SessionStore {
  public:
    explicit SessionStore(Database& db) : db_(db) {}

    // A new token for the account, created at `now`, or nullopt (logged) when it cannot be stored.
    std::optional<std::string> create(std::int64_t accountId, std::int64_t now);
    struct Account {
        std::int64_t id = 0;
        int world = 0;
    };
    // The account of a token and the world it plays in, when the token is known and its account plays
    // in this universe and world; world 0 accepts any world of the universe.
    std::optional<Account> accountFor(std::string_view token, std::string_view universeKey, int world);

    static constexpr std::size_t tokenLength = 64;

  private:
    static std::string tokenHash(std::string_view token);

    Database& db_;
};

}  // namespace kvs
