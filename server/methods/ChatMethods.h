#pragma once

#include "server/core/Reply.h"
#include "server/methods/MethodContext.h"

namespace kvs {

class MethodDispatcher;

// What the chat server asks the game ("Chat_Verify", no session of its own): whether a session
// token belongs to a player name of this universe and world, so that the chat needs no password of
// its own. Only the chat server is answered: it sends the secret karvost-server gave it
// (Services::chatSecret) in the header X-Karvost-Chat-Secret; without it the answer is HTTP 403,
// and an address that keeps trying gets HTTP 429 for a while (FailureThrottle). The answer is
// {"success":true} or {"success":false} and nothing else. Asking does not count as using the
// session, so the chat's own re-checks never keep a session alive.
class ChatMethods {
  public:
    static void install(MethodDispatcher& methods);

    // user, token: whether the token is a live session of the account of that name (in any case).
    // game_id and world_id must be written one way only, the key in lower case and the world's
    // number without a sign or a leading zero: a world "01" is no world, so a player has one chat
    // account per world.
    static Reply verify(MethodContext& ctx);
};

}  // namespace kvs
