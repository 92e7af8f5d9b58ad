#pragma once

#include <optional>
#include <string>

#include "platform/JsonValue.h"

// The reply of "auth_login", read by position as the server writes it: 0 the failure flag (its
// text "False" means success), 1 the session token or the failure message, 2 the player object.
// Both login handlers read it here, whole, before they change anything, so that a broken reply
// leaves no half-done login behind (a login time with no token, say).
struct LoginReply {
    static constexpr const char* kInvalidLogin = "Invalid username and/or password";
    static constexpr const char* kCannotResolve = "Cannot resolve destination host";

    bool succeeded = false;
    // On failure: the server's message (empty when it sent none).
    std::string message;
    // On success.
    std::string token;
    std::string user;
    std::string credits;
    std::string stars;
    std::string raceId;

    // Null, with a log line that names what is missing (never a value), when the reply is not an
    // object or says success without the token and a full player object.
    static std::optional<LoginReply> read(const kv::JsonValue& response);
};
