#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvs {

class Database;

// The news items: for one universe, or for every universe.
class NewsStore {
  public:
    struct Item {
        std::int64_t id = 0;
        std::string title;
        // Simple HTML.
        std::string content;
        std::int64_t created = 0;
    };

    explicit NewsStore(Database& db) : db_(db) {}

    // Stores an item for one universe, or for every universe when `universeKey` is empty; false
    // (logged) on a database failure.
    bool publish(std::string_view universeKey, std::string_view title, std::string_view content,
                 std::int64_t now);
    // At most `limit` items, newest first (ties by the later id): those of the universe and those for
    // every universe, or all items when `everyUniverse` is set.
    std::optional<std::vector<Item>> latest(std::string_view universeKey, bool everyUniverse,
                                            std::int64_t limit);

  private:
    Database& db_;
};

}  // namespace kvs
