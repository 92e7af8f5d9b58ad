#pragma once

#include <vector>

#include "platform/JsonValue.h"

// The unread counts reply of "Player_Messages_fetch": one member per folder code with its "new".
// Only the folders of Constants::kCountedFolders are read; a folder or "new" missing, or a "new"
// that is no whole number, makes the reply unreadable (kv::JsonReadError).
class MessageCounts {
public:
    // The unread count of each counted folder, in their order.
    static std::vector<long long> unread(const kv::JsonValue& counts);
    // Whether a counted folder's "new" is not the text "0": the icon turns red.
    static bool hasUnread(const kv::JsonValue& counts);
};
