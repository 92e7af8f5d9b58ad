#pragma once

#include <future>
#include <string>

namespace kv {

// Where the chat server is and how rooms are matched there.
struct XmppSettings {
    std::string host;  // server to connect to; a loopback address goes without TLS
    int port = 5222;
    std::string domain;       // accounts are "<scope>.<name>@<domain>"
    std::string roomsDomain;  // the multi-user chat service
    // Put between the scope and every room's own name; keeps sets of rooms apart on one server
    // (the tests use one per test).
    std::string roomTag;
    // Quick rooms asked of the server in a row, each full by the time we came, before giving up.
    int quickRoomTries = 5;
    // When valid, a server that is still starting: a sign-in waits for it, and fails at once if it
    // did not come up.
    std::shared_future<bool> serverReady;

    bool complete() const
    {
        return !host.empty() && port > 0 && port < 65536 && !domain.empty() && !roomsDomain.empty();
    }
    bool loopback() const { return host == "127.0.0.1" || host == "::1" || host == "localhost"; }
};

}  // namespace kv
