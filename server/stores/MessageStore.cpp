#include "server/stores/MessageStore.h"

#include "server/db/Database.h"

namespace kvs {

bool MessageStore::add(std::int64_t accountId, const Message& message, std::int64_t now) {
    auto insert = db_.cached(
        "INSERT INTO messages (account_id, folder, created, is_new, subject, text, full_text) "
        "VALUES (?, ?, ?, 1, ?, ?, ?)");
    if (!insert) return false;
    insert->bind(1, accountId).bind(2, message.folder).bind(3, now);
    return insert->bind(4, message.subject).bind(5, message.text).bind(6, message.fullText).run();
}

}  // namespace kvs
