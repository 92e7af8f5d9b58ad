#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// How players and rooms are named on the chat server. A name is unique only within its scope
// (the universe and world it plays in, "andromeda.1"), so the account is "<scope>.<name>@<domain>"
// and every room of the scope is "<scope>.<room>@<rooms domain>": two worlds never share an
// account or a room. Names are escaped the standard way for addresses (a space is "\20").
class XmppAddress {
public:
    // "andromeda.1" for universe "andromeda", world 1; none when the universe key cannot stand in
    // an address part (it must be letters, digits, '-' or '_'; the world a positive number).
    static std::optional<std::string> scope(std::string_view universeKey, int world);
    // The user part of the account of `name` in `scope`; none when the scope or name is empty.
    static std::optional<std::string> accountNode(std::string_view scope, std::string_view name);
    // The player name of an account's user part in `scope`; none when it belongs to another scope.
    // The server folds the user part to lower case, so the name comes back in lower case.
    static std::optional<std::string> nameOfNode(std::string_view scope, std::string_view node);

    // Standard address escaping of the characters a user part cannot hold, and back.
    static std::string escapeNode(std::string_view text);
    static std::string unescapeNode(std::string_view text);
};

}  // namespace kv
