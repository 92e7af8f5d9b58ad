#pragma once

#include <optional>
#include <string>

class NetworkManager;

// The logged-in session as a server call needs it: the request layer and the session token.
// None before the login and after the log-out (the token is empty then), so that polls and
// orders send nothing without a session.
class Session {
public:
    NetworkManager& network;
    std::string token;

    static std::optional<Session> current();
};
