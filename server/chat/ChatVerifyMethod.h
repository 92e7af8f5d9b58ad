#pragma once

#include "server/MethodDispatcher.h"

namespace kvs {

// "Chat_Verify": whether a session token belongs to a player name of this universe and world. The
// chat server asks it when a player signs in with his name and token, so the chat needs no
// password of its own. It answers {"success":true} or {"success":false} and nothing else; it is as
// reachable as the whole demo universe, which listens on loopback only.
class ChatVerifyMethod {
  public:
    static constexpr const char* name = "Chat_Verify";

    static void install(MethodDispatcher& methods);
    static Reply verify(MethodContext& ctx);
};

}  // namespace kvs
