#pragma once

#include <cstdint>
#include <string_view>

namespace kvs {

class Database;

// The in-game mail of the accounts, by folder.
class MessageStore {
  public:
    struct Message {
        int folder = 0;
        std::string_view subject;
        std::string_view text;
        std::string_view fullText;
    };

    explicit MessageStore(Database& db) : db_(db) {}

    // A new, unread message; false (logged) on a database failure.
    bool add(std::int64_t accountId, const Message& message, std::int64_t now);

  private:
    Database& db_;
};

}  // namespace kvs
