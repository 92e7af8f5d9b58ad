/*
 * Stores news items and lists the latest of them. A NULL universe_key marks an item for every
 * universe: publish() writes it for an empty key, and latest() looks for it next to the items of
 * the given universe.
 */
#include "server/stores/NewsStore.h"

#include "server/db/Database.h"

namespace kvs {

bool NewsStore::publish(std::string_view universeKey, std::string_view title, std::string_view content,
                        std::int64_t now) {
    auto insert = db_.cached("INSERT INTO news (universe_key, created, title, content) VALUES (?, ?, ?, ?)");
    if (!insert) return false;
    if (universeKey.empty()) {
        insert->bindNull(1);
    } else {
        insert->bind(1, universeKey);
    }
    return insert->bind(2, now).bind(3, title).bind(4, content).run();
}

std::optional<std::vector<NewsStore::Item>> NewsStore::latest(std::string_view universeKey,
                                                              bool everyUniverse, std::int64_t limit) {
    // IS NULL needs its own test because comparing NULL with = is never true in SQL. When ?1 is 1,
    // the first condition holds for each row and the key in ?2 has no effect.
    auto query = db_.cached(
        "SELECT id, title, content, created FROM news "
        "WHERE ?1 = 1 OR universe_key IS NULL OR universe_key = ?2 ORDER BY created DESC, id DESC LIMIT ?3");
    if (!query) return std::nullopt;
    query->bind(1, everyUniverse ? 1 : 0).bind(2, universeKey).bind(3, limit);
    std::vector<Item> items;
    bool read = query->forEachRow([&](const Statement& row) {
        items.push_back({row.columnInt(0), row.columnText(1), row.columnText(2), row.columnInt(3)});
    });
    if (!read) return std::nullopt;
    return items;
}

}  // namespace kvs
