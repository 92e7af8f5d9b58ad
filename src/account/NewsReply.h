#pragma once

#include <string>

#include "platform/JsonValue.h"

// The news reply ("News_Fetch") as the news panel shows it.
class NewsReply {
public:
    // The plain text of the first item's "content"; a reply without the item or its content
    // throws kv::JsonReadError.
    static std::string text(const kv::JsonValue& reply);
    // The news content as text: each "<br />" a line break, every tag left out, and so is a ">"
    // without its "<"; everything after an unclosed "<" is dropped.
    static std::string plainText(const std::string& html);
};
