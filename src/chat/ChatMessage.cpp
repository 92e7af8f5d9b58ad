/*
 * Turns chat messages into comma-separated text and back. The writers put the kind number first
 * and pass names and texts through kv::xmlSafeText; decode reads the same layout, takes the kind
 * through wholeNumber and refuses a message that lacks a field its kind needs. clipped stands
 * apart: neither writing nor reading calls it.
 */
#include "chat/ChatMessage.h"

#include <charconv>

#include "platform/XmlText.h"

namespace {

constexpr char separator = ',';

std::optional<int> wholeNumber(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // std::from_chars takes a minus sign but no plus, so a leading plus is removed first: " +6 "
    // gives 6.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "6x" is refused, and so is a value too large for int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string ChatMessage::join(std::string_view name)
{
    return std::to_string(kJoin) + separator + kv::xmlSafeText(name);
}

std::string ChatMessage::text(std::string_view name, std::string_view text)
{
    return std::to_string(kText) + separator + kv::xmlSafeText(name) + separator + kv::xmlSafeText(text);
}

std::string ChatMessage::method(int playerPosition, std::string_view methodName)
{
    return std::to_string(kMethod) + separator + std::to_string(playerPosition) + separator +
           kv::xmlSafeText(methodName);
}

std::string ChatMessage::clipped(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) return std::string(text);
    // Steps back while the first byte left out continues a character: "aé" is three bytes, so a
    // limit of 2 gives "a".
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) end--;
    return std::string(text.substr(0, end));
}

std::optional<ChatMessage> ChatMessage::decode(std::string_view bytes)
{
    // Without a comma the whole text is the kind. Only two commas split: "1,Ann,hi, there" gives
    // "Ann" and "hi, there".
    auto first = bytes.find(separator);
    auto kind = wholeNumber(bytes.substr(0, first));
    if (!kind) return std::nullopt;
    ChatMessage message;
    message.kind = *kind;
    bool hasField2 = first != std::string_view::npos;
    bool hasField3 = false;
    if (hasField2) {
        std::string_view rest = bytes.substr(first + 1);
        auto second = rest.find(separator);
        message.field2 = std::string(rest.substr(0, second));
        hasField3 = second != std::string_view::npos;
        if (hasField3) message.field3 = std::string(rest.substr(second + 1));
    }
    bool complete = message.kind == kJoin                              ? hasField2
                    : message.kind == kText || message.kind == kMethod ? hasField3
                                                                       : true;
    if (!complete) return std::nullopt;
    return message;
}
