#pragma once

#include "server/core/Reply.h"
#include "server/methods/MethodContext.h"

namespace kvs {

class MethodDispatcher;

// What the chat server asks the game ("Chat_Verify", no session of its own): whether a session
// token belongs to a player name of this universe and world, so that the chat needs no password of
// its own. The answer is {"success":true} or {"success":false} and nothing else; the demo universe,
// this method with it, listens on loopback only.
class ChatMethods {
  public:
    static void install(MethodDispatcher& methods);

    // user, token: whether the token is a live session of the account of that name (in any case).
    static Reply verify(MethodContext& ctx);
};

}  // namespace kvs
