#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvs {

class Database;

// The in-game mail of the accounts, by folder (0..11).
class MessageStore {
  public:
    static constexpr int folders = 12;

    struct Message {
        int folder = 0;
        std::string_view subject;
        std::string_view text;
        std::string_view fullText;
    };
    struct Listed {
        std::int64_t id = 0;
        std::string subject;
        std::int64_t created = 0;
        std::string text;
        std::string fullText;
    };
    struct Count {
        std::int64_t unread = 0;
        std::int64_t total = 0;
    };

    explicit MessageStore(Database& db) : db_(db) {}

    // A new, unread message; false (logged) on a database failure.
    bool add(std::int64_t accountId, const Message& message, std::int64_t now);
    // The unread and total messages of each folder, by folder number.
    std::optional<std::array<Count, folders>> counts(std::int64_t accountId);
    // The `limit` newest messages of a folder, newest first (ties: the later message first).
    std::optional<std::vector<Listed>> newest(std::int64_t accountId, int folder, int limit);
    // Marks what newest() lists as read.
    bool markNewestRead(std::int64_t accountId, int folder, int limit);

  private:
    Database& db_;
};

}  // namespace kvs
