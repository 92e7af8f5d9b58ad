/*
 * Composes chat account names by putting a scope in front of a player's name, and takes them apart
 * again. accountNode() escapes the name after the prefix; nameOfNode() checks and strips the same
 * prefix, then unescapes the rest. The functions share no state, and a refused input gives
 * nullopt.
 */
#include "platform/xmpp/XmppAddress.h"

#include <algorithm>
#include <cctype>

namespace kv {

namespace {

// The backslash is in the set so that a literal "\20" becomes "\5c20" and does not come back as a
// space.
constexpr std::string_view escapedCharacters = " \"&'/:<>@\\";

bool scopeCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> XmppAddress::scope(std::string_view universeKey, int world)
{
    if (universeKey.empty() || world < 1 || !std::all_of(universeKey.begin(), universeKey.end(), scopeCharacter))
        return std::nullopt;
    return std::string(universeKey) + "." + std::to_string(world);
}

std::optional<std::string> XmppAddress::accountNode(std::string_view scope, std::string_view name)
{
    if (scope.empty() || name.empty()) return std::nullopt;
    return std::string(scope) + "." + escapeNode(name);
}

std::optional<std::string> XmppAddress::nameOfNode(std::string_view scope, std::string_view node)
{
    // The closing dot keeps scope "andromeda.1" from claiming "andromeda.12.bob".
    std::string prefix = std::string(scope) + ".";
    // A node that is just the prefix holds no name.
    if (scope.empty() || node.size() <= prefix.size()) return std::nullopt;
    auto lower = [](std::string_view text) {
        std::string folded(text);
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return folded;
    };
    if (lower(node.substr(0, prefix.size())) != lower(prefix)) return std::nullopt;
    return unescapeNode(node.substr(prefix.size()));
}

std::string XmppAddress::escapeNode(std::string_view text)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string escaped;
    for (char c : text) {
        if (escapedCharacters.find(c) == std::string_view::npos) {
            escaped += c;
            continue;
        }
        // Unsigned, so the shift gives an index from 0 to 15: a space, 0x20, picks '2' and '0'.
        auto byte = static_cast<unsigned char>(c);
        escaped += '\\';
        escaped += digits[byte >> 4];
        escaped += digits[byte & 0xF];
    }
    return escaped;
}

std::string XmppAddress::unescapeNode(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\\' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            char c = static_cast<char>(high * 16 + low);
            // Other codes stay as they stand: "\41" is kept, not turned into 'A'. A bad digit
            // makes c meaningless, so both are checked first.
            if (high >= 0 && low >= 0 && escapedCharacters.find(c) != std::string_view::npos) {
                plain += c;
                i += 2;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

}  // namespace kv
