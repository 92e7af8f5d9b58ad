/*
 * Stores messages per account and folder, counts them, lists the newest and clears their unread
 * flag. Each message starts with is_new = 1, which counts() sums up and markNewestRead() sets to
 * 0. newest() and markNewestRead() pick their messages by the same order and limit, so a change to
 * one has to be made in the other.
 */
#include "server/stores/MessageStore.h"

#include "server/db/Database.h"

namespace kvs {

// The folder is stored unchecked and should lie in 0 to 11, since counts() passes over any other
// number.
bool MessageStore::add(std::int64_t accountId, const Message& message, std::int64_t now) {
    auto insert = db_.cached(
        "INSERT INTO messages (account_id, folder, created, is_new, subject, text, full_text) "
        "VALUES (?, ?, ?, 1, ?, ?, ?)");
    if (!insert) return false;
    insert->bind(1, accountId).bind(2, message.folder).bind(3, now);
    return insert->bind(4, message.subject).bind(5, message.text).bind(6, message.fullText).run();
}

std::optional<std::array<MessageStore::Count, MessageStore::folders>> MessageStore::counts(
    std::int64_t accountId) {
    auto query =
        db_.cached("SELECT folder, SUM(is_new), COUNT(*) FROM messages WHERE account_id = ? GROUP BY folder");
    if (!query) return std::nullopt;
    query->bind(1, accountId);
    // GROUP BY gives no row for an empty folder, so the zeros set here are its result. Three
    // messages in folder 2, one of them unread, give {1, 3} at index 2.
    std::array<Count, folders> counts{};
    bool read = query->forEachRow([&](const Statement& row) {
        std::int64_t folder = row.columnInt(0);
        if (folder >= 0 && folder < folders)
            counts[static_cast<std::size_t>(folder)] = {row.columnInt(1), row.columnInt(2)};
    });
    if (!read) return std::nullopt;
    return counts;
}

std::optional<std::vector<MessageStore::Listed>> MessageStore::newest(std::int64_t accountId, int folder,
                                                                      int limit) {
    auto query = db_.cached(
        "SELECT id, subject, created, text, full_text FROM messages WHERE account_id = ? AND folder = ? "
        "ORDER BY created DESC, id DESC LIMIT ?");
    if (!query) return std::nullopt;
    query->bind(1, accountId).bind(2, folder).bind(3, limit);
    std::vector<Listed> listed;
    bool read = query->forEachRow([&](const Statement& row) {
        listed.push_back(
            {row.columnInt(0), row.columnText(1), row.columnInt(2), row.columnText(3), row.columnText(4)});
    });
    if (!read) return std::nullopt;
    return listed;
}

bool MessageStore::markNewestRead(std::int64_t accountId, int folder, int limit) {
    // The limit applies before the unread test: with limit 10 and three unread among the ten
    // newest, three rows change and older unread messages stay unread. The ten are chosen afresh
    // here, not remembered from newest().
    auto update = db_.cached(
        "UPDATE messages SET is_new = 0 WHERE id IN (SELECT id FROM messages WHERE account_id = ?1 AND "
        "folder = ?2 ORDER BY created DESC, id DESC LIMIT ?3) AND is_new = 1");
    return update && update->bind(1, accountId).bind(2, folder).bind(3, limit).run();
}

}  // namespace kvs
