#pragma once

#include <optional>
#include <string>
#include <string_view>

// The one kind of data chat participants exchange: UTF-8 text of comma-separated fields, the kind
// first. "0,<name>" announces a participant, "1,<name>,<text>" is a chat line, "6,<position>,
// <method>" names a method. A message splits into at most three fields, so a text keeps its
// commas; a message of the older form that cut texts at a comma still reads the same. Pure.
struct ChatMessage {
    static constexpr int kJoin = 0;
    static constexpr int kText = 1;
    static constexpr int kMethod = 6;

    int kind = 0;
    std::string field2;  // the sender's name (kinds 0, 1) or his player position (kind 6)
    std::string field3;  // the text (kind 1) or the method name (kind 6); empty for kind 0

    static std::string join(std::string_view name);
    // Characters XML cannot carry would make the whole message vanish on its way: they are dropped.
    static std::string text(std::string_view name, std::string_view text);
    static std::string method(int playerPosition, std::string_view methodName);

    // The message in `bytes`; none when its kind is not a whole number or a field its kind needs is
    // missing. Kinds other than 0, 1 and 6 decode (their fields as they come) for the caller to ignore.
    static std::optional<ChatMessage> decode(std::string_view bytes);
    // At most `maxBytes` of `text`, cut where a UTF-8 character begins.
    static std::string clipped(std::string_view text, std::size_t maxBytes);
};
