#pragma once

#include <string>

#include "platform/JsonValue.h"

// One message of a folder's reply as its row shows it: the JSON text of its "text_message" (a
// text in double quotes with its escapes) and the server's "id" when it is a whole number.
struct FolderEntry {
    std::string id;
    std::string text;

    // A message without "text_message" throws kv::JsonReadError; one without a usable id has none.
    static FolderEntry read(const kv::JsonValue& message);
};
