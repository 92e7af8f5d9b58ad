#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/xmpp/XmppSettings.h"

namespace kvtest {

// The chat server the CTest fixture "chat_server" started (tests/support/chat-server): where it is,
// and players of its demo universe, each registered and logged in for the test that asks.
class ChatServerConnection {
public:
    static constexpr const char* kUniverse = "andromeda";
    static constexpr int kWorld = 1;
    // How long the fixture's quick rooms take more players after the second came (the server's
    // default), and how often it asks whether the session behind a stream goes on.
    static constexpr double kQuickSettleSeconds = 3;
    static constexpr double kSessionCheckSeconds = 2;

    // The fixture's server, from the folder in KARVOST_CHAT_FIXTURE; none (with the reason) when
    // there is none.
    static std::optional<ChatServerConnection> fromFixture(std::string* error);

    // The service's settings for this server; `roomTag` keeps the caller's rooms apart.
    kv::XmppSettings settings(const std::string& roomTag) const;
    // Registers `name` in the universe and world and logs it in: its session token.
    std::optional<std::string> login(const std::string& name, const std::string& universe = kUniverse,
                                     int world = kWorld) const;

    // A player name no other test process uses: `stem` and this process's id, at most 20 characters.
    static std::string uniqueName(std::string_view stem);
    // A room tag no other test process uses.
    static std::string uniqueRoomTag();

    std::string baseUrl;
    int chatPort = 0;
    std::string domain;
    std::string roomsDomain;
};

}  // namespace kvtest
