#include "messages/FolderEntry.h"

FolderEntry FolderEntry::read(const kv::JsonValue& message)
{
    FolderEntry entry;
    entry.text = message["text_message"].dump();
    if (message.has("id")) {
        try {
            entry.id = std::to_string(message["id"].asInt());
        } catch (const kv::JsonReadError&) {
            // A row without the server's id is still reached by its place: Message[k].
        }
    }
    return entry;
}
