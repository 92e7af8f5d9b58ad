/*
 * Both readers walk Constants::kCountedFolders.
 */
#include "messages/MessageCounts.h"

#include "messages/Constants.h"

std::vector<long long> MessageCounts::unread(const kv::JsonValue& counts)
{
    std::vector<long long> unread;
    for (const char* folder : Constants::kCountedFolders) unread.push_back(counts[folder]["new"].asInt());
    return unread;
}

bool MessageCounts::hasUnread(const kv::JsonValue& counts)
{
    bool any = false;
    for (const char* folder : Constants::kCountedFolders) {
        kv::JsonValue fresh = counts[folder]["new"];
        // The number itself is dropped: the call makes a malformed "new" throw, which the text
        // comparison below would not do.
        fresh.asInt();
        if (fresh.text() != "0") any = true;
    }
    return any;
}
